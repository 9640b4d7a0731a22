// The update check: reading the reply, the three outcomes against a local HTTPS server, the
// command and the check at start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/mise_a_jour.h"
#include "app/main_frame.h"
#include "app/quorvel_app.h"
#include "app/quorvel_view.h"
#include "app/update_check.h"
#include "app/update_commands.h"
#include "platform/profile.h"
#include "test_paths.h"

using namespace quorvel::app;
namespace platform = quorvel::platform;

namespace {

// A readable name for test messages. kCouldNotCheck falls through to the final return, which also
// covers any value outside the enum.
const char* name_of(UpdateOutcome outcome) {
    switch (outcome) {
        case UpdateOutcome::kNewer:
            return "newer";
        case UpdateOutcome::kNotNewer:
            return "not newer";
        case UpdateOutcome::kCouldNotCheck:
            break;
    }
    return "could not check";
}

// Only status 200 can give a result. The body holds up to three numbers separated by ';', and a
// missing number counts as 0. 3;7;0 is not newer, while 3;7;1 and 3;6;257 are newer.
TEST(UpdateReply, OutcomeOfEachReply) {
    struct Case {
        int status;
        std::string body;
        UpdateOutcome expected;
    };
    // Each part is weighted 256 times the part after it: 3;6;256 gives 3*65536+6*256+256, the same
    // as 3;7;0. Because 40000;0;0 still counts as newer, the weighting goes past 32 bits. Only the
    // first 16 bytes are read, so "00000000000003;7;1" is cut to "00000000000003;7", which is
    // 3;7;0.
    const std::vector<Case> cases = {
        {200, "3;7;0", UpdateOutcome::kNotNewer},
        {200, "3;7;1", UpdateOutcome::kNewer},
        {200, "3;8;0", UpdateOutcome::kNewer},
        {200, "4;0;0", UpdateOutcome::kNewer},
        {200, "3;6;9", UpdateOutcome::kNotNewer},
        {200, "3;7", UpdateOutcome::kNotNewer},  // the missing build number counts as 0
        {200, "4", UpdateOutcome::kNewer},
        {200, "3;7;0\r\n", UpdateOutcome::kNotNewer},
        {200, " 3; 8;0", UpdateOutcome::kNewer},  // blanks before a number are skipped
        {200, "3 ;8;0", UpdateOutcome::kNotNewer},  // but not before a separator: 3;0;0
        {200, "+4;0;0", UpdateOutcome::kNewer},
        {200, "-1;0;0", UpdateOutcome::kNotNewer},
        {200, "3;6;256", UpdateOutcome::kNotNewer},  // 3.6.256 is 3.7.0
        {200, "3;6;257", UpdateOutcome::kNewer},
        {200, "40000;0;0", UpdateOutcome::kNewer},  // past 32 bits once weighted
        {200, "2147483647;2147483647;2147483647", UpdateOutcome::kNewer},
        {200, "00000000000003;7;1", UpdateOutcome::kNotNewer},  // only 16 bytes count: 3;7
        {200, "99999999999;0;0", UpdateOutcome::kCouldNotCheck},  // beyond 32 bits
        {200, "3;99999999999", UpdateOutcome::kCouldNotCheck},
        {200, "", UpdateOutcome::kCouldNotCheck},
        {200, "<html>Not here</html>", UpdateOutcome::kCouldNotCheck},
        {200, std::string("\0" "4;0;0", 6), UpdateOutcome::kCouldNotCheck},
        {404, "9;9;9", UpdateOutcome::kCouldNotCheck},
        {500, "9;9;9", UpdateOutcome::kCouldNotCheck},
        {204, "", UpdateOutcome::kCouldNotCheck},
        {0, "9;9;9", UpdateOutcome::kCouldNotCheck},
    };
    for (const Case& c : cases) {
        // Compares names rather than enum values, so a failure prints readable outcomes along with
        // the status and body.
        EXPECT_EQ(name_of(evaluate_reply(c.status, c.body)), std::string(name_of(c.expected)))
            << "status " << c.status << ", body \"" << c.body << '"';
    }
}

TEST(UpdateReply, UrlOnlyFromAHostAndPort) {
    // update_url takes host or host:port and builds an https URL to version64.txt. User info, a
    // path, a query, a fragment, a non-numeric port, a blank or an empty host give an invalid URL.
    EXPECT_EQ(update_url(QStringLiteral("www.tamsord.com")).toString(), QStringLiteral("https://www.tamsord.com/version64.txt"));
    EXPECT_EQ(update_url(QStringLiteral("127.0.0.1:8443")).toString(), QStringLiteral("https://127.0.0.1:8443/version64.txt"));
    for (const char* bad : {"", "user@host", "host/other", "host?x=1", "host#x", "host:port", "a b"})
        EXPECT_FALSE(update_url(QString::fromLatin1(bad)).isValid()) << bad;
}

// A one-page HTTPS server on the loopback address, with the certificate of tests/data/tls.
class LoopbackServer : public QTcpServer {
public:
    // kAnswer replies to each request. kSilent accepts the TCP connection but never starts TLS or
    // answers, so the client waits until its own timeout.
    enum class Mode { kAnswer, kSilent };

    // The unset variables stay unset for the whole test process. A test that wants a proxy must
    // set it after building its server.
    LoopbackServer() {
        // The loopback server is reached directly, whatever proxy the machine running the tests uses.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
            qunsetenv(name);
        const QString dir = QStringLiteral(QUORVEL_SOURCE_DIR "/tests/data/tls/");
        QFile key_file(dir + "loopback.key");
        // EXPECT rather than ASSERT, because a constructor cannot return from the test.
        EXPECT_TRUE(key_file.open(QIODevice::ReadOnly));
        key_ = QSslKey(key_file.readAll(), QSsl::Ec);
        certificate_ = QSslCertificate::fromPath(dir + "loopback.crt").value(0);
        EXPECT_FALSE(key_.isNull());
        EXPECT_FALSE(certificate_.isNull());
        // The port is free and picked by the system, and host() reads it back.
        EXPECT_TRUE(listen(QHostAddress::LocalHost));
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }
    QUrl url() const { return update_url(host()); }
    const QSslCertificate& certificate() const { return certificate_; }

    Mode mode = Mode::kAnswer;
    QByteArray status_line = "200 OK";
    QByteArray body;
    // Counts accepted TCP connections, including those that never finish a handshake or get no
    // answer.
    int connections = 0;
    // Overwritten by each answered request.
    QByteArray request;  // the head of the last request

protected:
    // The count goes up before the descriptor is checked, so even a socket that fails to open is
    // counted.
    void incomingConnection(qintptr descriptor) override {
        ++connections;
        // The socket is a child of the server and is deleted with it.
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) return;
        socket->setLocalCertificate(certificate_);
        socket->setPrivateKey(key_);
        // VerifyNone: the server asks the client for no certificate.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] {
            // Bytes can arrive over several readyRead signals. They are collected per socket until
            // a blank line ends the head.
            QByteArray& seen = seen_[socket];
            seen += socket->readAll();
            if (!seen.contains("\r\n\r\n") || mode == Mode::kSilent) return;
            request = seen.left(seen.indexOf("\r\n\r\n"));
            // Content-Length and Connection: close let the client know where the body ends, and
            // the disconnect follows the write.
            socket->write("HTTP/1.1 " + status_line + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
        // In silent mode no handshake starts, so the client never gets past TLS.
        if (mode != Mode::kSilent) socket->startServerEncryption();
    }

private:
    QSslKey key_;
    QSslCertificate certificate_;
    // One buffer per connection, so a request split across reads is still seen whole.
    std::map<QSslSocket*, QByteArray> seen_;
};

// Runs one check and waits for its outcome.
std::optional<UpdateOutcome> run_check(UpdateChecker& checker, const QUrl& url) {
    // The spy is set up before the call, so no emission can be missed.
    QSignalSpy spy(&checker, &UpdateChecker::finished);
    // A refused start, such as one made while another check runs, gives nullopt. So does waiting
    // 15 s without an outcome.
    if (!checker.check_update(url)) return std::nullopt;
    // The outcome is never emitted inside check_update, even for a failure known at once.
    EXPECT_EQ(spy.count(), 0) << "the outcome comes from the event loop";
    if (!spy.wait(15000)) return std::nullopt;
    // The short wait lets a second emission arrive, so the count below checks that exactly one was
    // made.
    QTest::qWait(20);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(checker.running());
    // The outcome is the first argument of the first emission.
    return spy.at(0).at(0).value<UpdateOutcome>();
}

TEST(UpdateCheck, ThreeOutcomesFromALoopbackServer) {
    struct Case {
        const char* what;
        QByteArray status_line;
        QByteArray body;
        UpdateOutcome expected;
    };
    const std::vector<Case> cases = {
        {"newer", "200 OK", "3;8;0", UpdateOutcome::kNewer},
        {"same version", "200 OK", "3;7;0\r\n", UpdateOutcome::kNotNewer},
        {"long body: only its start counts", "200 OK", "4;0;0" + QByteArray(1 << 20, 'x'), UpdateOutcome::kNewer},
        {"error page with numbers", "404 Not Found", "9;9;9", UpdateOutcome::kCouldNotCheck},
        {"error page of the server", "500 Internal Server Error", "", UpdateOutcome::kCouldNotCheck},
        {"not a version", "200 OK", "<html>moved</html>", UpdateOutcome::kCouldNotCheck},
    };
    // One server and one checker serve every case, which also shows that a finished checker can
    // run again.
    LoopbackServer server;
    UpdateChecker checker;
    // Adding the server's certificate as a trusted CA lets the handshake succeed.
    checker.set_extra_ca_certificates({server.certificate()});
    for (const Case& c : cases) {
        server.status_line = c.status_line;
        server.body = c.body;
        const auto outcome = run_check(checker, server.url());
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_STREQ(name_of(*outcome), name_of(c.expected)) << c.what;
    }
    // The request as the server sees it.
    EXPECT_TRUE(server.request.startsWith("POST /version64.txt HTTP/1.1\r\n")) << server.request.constData();
    EXPECT_TRUE(server.request.contains("\r\nUser-Agent: Quorvel")) << server.request.constData();
    EXPECT_TRUE(server.request.contains("\r\nAccept: text/*")) << server.request.constData();
}

TEST(UpdateCheck, FailuresAreNeverTakenForTheLastVersion) {
    LoopbackServer server;
    server.body = "3;8;0";
    UpdateChecker checker;
    // Our certificate is not trusted: the peer is checked.
    EXPECT_EQ(run_check(checker, server.url()), UpdateOutcome::kCouldNotCheck);

    checker.set_extra_ca_certificates({server.certificate()});
    // Plain HTTP is never used: no connection is even made.
    const int before = server.connections;
    QUrl plain = server.url();
    plain.setScheme(QStringLiteral("http"));
    // The http URL is refused before any connection, so the server's count stays the same.
    EXPECT_EQ(run_check(checker, plain), UpdateOutcome::kCouldNotCheck);
    EXPECT_EQ(server.connections, before);
    EXPECT_EQ(run_check(checker, QUrl()), UpdateOutcome::kCouldNotCheck);

    // A server that never answers: the check gives up.
    server.mode = LoopbackServer::Mode::kSilent;
    checker.set_timeout(300);
    EXPECT_EQ(run_check(checker, server.url()), UpdateOutcome::kCouldNotCheck);

    // Nobody listening.
    const QUrl url = server.url();
    server.close();
    EXPECT_EQ(run_check(checker, url), UpdateOutcome::kCouldNotCheck);
}

TEST(UpdateCheck, GoesThroughTheSystemsProxy) {
    LoopbackServer server;
    // A plain TCP proxy that records what it is sent and never replies.
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QByteArray asked;
    QObject::connect(&proxy, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = proxy.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [&asked, socket] { asked += socket->readAll(); });
    });
    // Set after the LoopbackServer constructor has cleared proxy variables, and before the checker
    // is made and run.
    qputenv("https_proxy", QStringLiteral("http://127.0.0.1:%1").arg(proxy.serverPort()).toUtf8());
    UpdateChecker checker;
    checker.set_timeout(1000);
    EXPECT_EQ(run_check(checker, server.url()), UpdateOutcome::kCouldNotCheck);  // the proxy never answers
    // Unset again so later checks in this process connect directly.
    qunsetenv("https_proxy");
    // The checker asked the proxy to tunnel to the server's host and port, and the server itself
    // received no connection.
    EXPECT_TRUE(asked.startsWith("CONNECT " + server.host().toUtf8())) << asked.constData();
    EXPECT_EQ(server.connections, 0);
}

TEST(UpdateCheck, OneCheckAtATime) {
    LoopbackServer server;
    server.mode = LoopbackServer::Mode::kSilent;
    UpdateChecker checker;
    checker.set_timeout(300);
    QSignalSpy spy(&checker, &UpdateChecker::finished);
    // A second start while the first check runs returns false and starts nothing.
    EXPECT_TRUE(checker.check_update(server.url()));
    EXPECT_FALSE(checker.check_update(server.url()));
    ASSERT_TRUE(spy.wait(15000));
    // 350 ms is longer than the 300 ms timeout, so a second check, had it started, would have
    // reported by now.
    QTest::qWait(350);
    EXPECT_EQ(spy.count(), 1);
}

TEST(UpdateBox, MessagesAndTheAutomaticCheck) {
    const QString host = QStringLiteral("www.tamsord.com");
    // The first argument selects the language. Indices 0, 1 and 2 give different texts, and 3
    // gives the same French text as 0.
    EXPECT_EQ(mise_a_jour::message_for(0, UpdateOutcome::kNewer, host),
              QStringLiteral("Une nouvelle version est disponible sur le site www.tamsord.com"));
    EXPECT_EQ(mise_a_jour::message_for(1, UpdateOutcome::kNewer, host),
              QStringLiteral("A new version is available on the www.tamsord.com site"));
    EXPECT_EQ(mise_a_jour::message_for(2, UpdateOutcome::kNewer, host),
              QString::fromUtf8("Una nuova versione è disponibile all'indirizzo www.tamsord.com"));
    EXPECT_EQ(mise_a_jour::message_for(3, UpdateOutcome::kNotNewer, host),
              QString::fromUtf8("Vous disposez de la dernière version"));
    EXPECT_EQ(mise_a_jour::message_for(1, UpdateOutcome::kNotNewer, host), QStringLiteral("You have the last version"));
    // In every language the failure message is not empty and differs from the "last version" text.
    for (int langue : {0, 1, 2, 3}) {
        const QString failed = mise_a_jour::message_for(langue, UpdateOutcome::kCouldNotCheck, host);
        EXPECT_FALSE(failed.isEmpty());
        EXPECT_NE(failed, mise_a_jour::message_for(langue, UpdateOutcome::kNotNewer, host));
    }

    // OK takes the box's state; Cancel keeps the value it was given.
    for (const bool ok : {true, false}) {
        mise_a_jour box(1, host, nullptr);
        box.newer = UpdateOutcome::kCouldNotCheck;
        box.automatic_check = 1;
        // The timer fires inside exec()'s event loop. It unchecks the box and then closes the
        // dialog with OK or Cancel.
        QTimer::singleShot(0, &box, [&box, ok] {
            box.findChild<QCheckBox*>(QStringLiteral("automatic_check"))->setChecked(false);
            if (ok)
                box.accept();
            else
                box.reject();
        });
        box.exec();
        // OK copies the unchecked box into automatic_check (0). Cancel leaves the 1 it was given.
        EXPECT_EQ(box.automatic_check, ok ? 0 : 1);
        EXPECT_EQ(box.findChild<QLineEdit*>(QStringLiteral("message"))->text(),
                  QStringLiteral("Could not check the availability of a new version"));
    }
}

// The command and the check at start, with the host named in the machine-wide configuration.
class UpdateCommands : public testing::Test {
protected:
    void SetUp() override {
        // Removes the per-user settings, so each test starts without settings left by another.
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).removeRecursively();
        // The machine-wide config names the loopback server as the update host. The server member
        // is already listening, so its port is known here.
        write_machine_config("UPDATE_HOST=" + server.host().toStdString() + "\n");
    }
    // Empties the file so later tests in the process see no update host.
    void TearDown() override { write_machine_config(""); }

    // The file is quorvel.conf in a tamsord folder under XDG_CONFIG_DIRS, with its values under a
    // [QUORVEL] section.
    static void write_machine_config(const std::string& lines) {
        const QString dir = qEnvironmentVariable("XDG_CONFIG_DIRS") + "/tamsord";
        QDir().mkpath(dir);
        QFile file(dir + "/quorvel.conf");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[QUORVEL]\n" + lines).c_str());
    }

    // A view whose update box is answered by `answer`, recording what it was shown.
    std::unique_ptr<CQuorvelView> make_view(platform::Profile& profile, int answer) {
        auto view = std::make_unique<CQuorvelView>(profile);
        // The controller belongs to the view and is reached through it.
        UpdateController& update = UpdateController::of(*view);
        update.checker().set_extra_ca_certificates({server.certificate()});
        update.checker().set_timeout(5000);
        // Replaces the update box. Each showing records the outcome and the automatic-check value
        // the box would get, and returns answer as the option chosen.
        update.ask_hook = [this, answer](UpdateOutcome outcome, int automatic) {
            shown.push_back({outcome, automatic});
            return answer;
        };
        return view;
    }

    // Waits until the controller has finished with the server.
    static void settle(CQuorvelView& view) {
        UpdateController& update = UpdateController::of(view);
        for (int i = 0; i < 300 && update.checker().running(); ++i) QTest::qWait(50);
        QTest::qWait(50);
    }

    LoopbackServer server;
    std::vector<std::pair<UpdateOutcome, int>> shown;
};

// Each case runs against a fresh view and profile.
TEST_F(UpdateCommands, TheCommandAlwaysShowsItsResultAndStoresTheOption) {
    struct Case {
        QByteArray status_line, body;
        int automise, answer;
        UpdateOutcome expected;
    };
    const std::vector<Case> cases = {
        {"200 OK", "3;8;0", 0, 1, UpdateOutcome::kNewer},
        {"200 OK", "3;7;0", 1, 0, UpdateOutcome::kNotNewer},
        {"503 Service Unavailable", "3;8;0", 1, 1, UpdateOutcome::kCouldNotCheck},
    };
    for (const Case& c : cases) {
        shown.clear();
        server.status_line = c.status_line;
        server.body = c.body;
        platform::MemoryProfile profile("[Settings]\nautomise=" + std::to_string(c.automise) + "\n");
        auto view = make_view(profile, c.answer);
        // Recording starts after the view is built, so only the command's own writes are counted.
        profile.record_writes = true;
        UpdateController::of(*view).on_check_update();
        settle(*view);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_STREQ(name_of(shown[0].first), name_of(c.expected));
        // The box is given the stored option. Its answer becomes the new option and is written
        // once as automise.
        EXPECT_EQ(shown[0].second, c.automise);
        EXPECT_EQ(view->state().automise, c.answer);
        ASSERT_EQ(profile.writes.size(), 1u);
        EXPECT_EQ(profile.writes[0].name, "automise");
        EXPECT_EQ(profile.writes[0].number, static_cast<std::uint32_t>(c.answer));
    }
}

// With automise 0 no connection is made at all. With 1 the server is asked, but only a newer
// version opens the box.
TEST_F(UpdateCommands, AtStartOnlyANewerVersionIsShown) {
    struct Case {
        int automise;
        QByteArray body;
        bool asked_server, shown;
    };
    const std::vector<Case> cases = {
        {0, "3;8;0", false, false},
        {1, "3;7;0", true, false},
        {1, "garbage", true, false},
        {1, "3;8;0", true, true},
    };
    for (const Case& c : cases) {
        shown.clear();
        server.body = c.body;
        const int before = server.connections;
        platform::MemoryProfile profile("[Settings]\nautomise=" + std::to_string(c.automise) + "\n");
        auto view = make_view(profile, 0);
        profile.record_writes = true;
        UpdateController::of(*view).check_at_start();
        settle(*view);
        EXPECT_EQ(server.connections > before, c.asked_server) << c.body.constData();
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u) << c.body.constData();
        // Nothing is written unless the box was shown.
        EXPECT_EQ(profile.writes.size(), c.shown ? 1u : 0u) << c.body.constData();
    }
}

TEST_F(UpdateCommands, TheStartDoesNotWaitForTheServer) {
    server.mode = LoopbackServer::Mode::kSilent;
    // A per-user ini with automise=1 makes the app check at start.
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/tamsord");
    QFile ini(qEnvironmentVariable("XDG_CONFIG_HOME") + "/tamsord/Quorvel.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\nautomise=1\n");
    ini.close();

    CQuorvelApp app;
    app.message_hook = [](std::u16string_view, std::u16string_view, int) { return platform::ID_OK; };
    // InitInstance returns with the window shown while the silent server still holds the check
    // open.
    ASSERT_TRUE(app.InitInstance({QStringLiteral("quorvel")}));
    // The window is up while the server has not said a word.
    EXPECT_TRUE(app.frame()->isVisible());
    EXPECT_TRUE(UpdateController::of(*app.view()).checker().running());
    // Waits up to 100×20 ms for the check's connection. Exactly one is expected.
    for (int i = 0; i < 100 && server.connections == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(server.connections, 1);
    // The app exits while the check is still pending.
    app.ExitInstance(0);
}

}  // namespace
