/*
 * Checks for a newer version in the background. UpdateChecker::check_update starts a deadline
 * timer and looks up the system proxy on a separate thread, then send posts the request with that
 * proxy. read_body and on_finished collect at most the first 16 bytes of the reply. Each path,
 * including the timeout and the early failure of a bad URL, ends in conclude, which emits
 * finished. reply_, pending_ and body_ together hold one check; ticket_ lets a proxy lookup that
 * finishes late tell whether its check is still current. The free functions read the reply,
 * compare it with kOwnVersion and build the URL from the configured host.
 */
#include "app/update_check.h"

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>
#include <charconv>
#include <memory>

#include "platform/profile.h"

namespace quorvel::app {

namespace {

// Matches the same six characters that the C isspace function accepts in the "C" locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

enum class Scan { kNumber, kNone, kOutOfRange };

// One "%d" at `pos`: blanks, an optional sign, digits.
Scan scan_int(std::string_view text, std::size_t& pos, std::int32_t& value) {
    // pos moves only when a number is read; on kNone or kOutOfRange the caller's position stays
    // where it was.
    std::size_t p = pos;
    while (p < text.size() && is_blank(text[p])) ++p;
    std::size_t start = p;
    // With '+', from_chars starts after the sign; with '-', start stays on the sign so the value
    // comes out negative. For " -12", start is at '-' and p is at '1'.
    if (p < text.size() && text[p] == '+') start = ++p;  // from_chars takes '-' but not '+'
    else if (p < text.size() && text[p] == '-') ++p;
    // A sign with no digit after it, such as "-;" or "+-5", and blanks that run to the end both
    // give kNone.
    if (p >= text.size() || text[p] < '0' || text[p] > '9') return Scan::kNone;
    // from_chars stops at the first non-digit, so "7;2" yields 7 with end on the ';'.
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // A run of digits such as "99999999999" does not fit 32 bits and rejects the whole reply.
    if (error == std::errc::result_out_of_range) return Scan::kOutOfRange;
    pos = static_cast<std::size_t>(end - text.data());
    return Scan::kNumber;
}

}  // namespace

std::optional<std::array<std::int32_t, 3>> parse_version_reply(std::string_view body) {
    body = body.substr(0, kReplyBytes);
    std::array<std::int32_t, 3> numbers{0, 0, 0};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            // The ';' must follow the number directly. "4 ;5" stops here and gives {4,0,0}; "4"
            // and "4;x" give the same result.
            if (pos >= body.size() || body[pos] != ';') break;
            ++pos;
        }
        const Scan scan = scan_int(body, pos, numbers[i]);
        if (scan == Scan::kOutOfRange) return std::nullopt;
        if (scan == Scan::kNone) {
            if (i == 0) return std::nullopt;  // not a version reply at all
            break;
        }
    }
    return numbers;
}

std::int64_t version_value(const std::array<std::int32_t, 3>& numbers) {
    // For example, {3,8,1} gives 196608 + 2048 + 1 = 198657, which is above kOwnVersion (198400).
    // A minor of 256 carries into the major.
    return std::int64_t{numbers[0]} * 65536 + std::int64_t{numbers[1]} * 256 + std::int64_t{numbers[2]};
}

UpdateOutcome evaluate_reply(int http_status, std::string_view body) {
    // Without a status attribute, toInt() gives 0, which also lands here.
    if (http_status != 200) return UpdateOutcome::kCouldNotCheck;
    const auto numbers = parse_version_reply(body);
    if (!numbers) return UpdateOutcome::kCouldNotCheck;
    // A reply equal to kOwnVersion counts as not newer.
    return version_value(*numbers) > kOwnVersion ? UpdateOutcome::kNewer : UpdateOutcome::kNotNewer;
}

QString update_host() {
    const auto value = platform::machine_value("UPDATE_HOST");
    const QString host = value ? QString::fromStdU16String(*value).trimmed() : QString();
    return host.isEmpty() ? QString::fromLatin1(kDefaultUpdateHost) : host;
}

QUrl update_url(const QString& host) {
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/version64.txt"));
    // Only a host and a port: no user name, nothing that changes the path.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || host.contains(u'/') ||
        host.contains(u'?') || host.contains(u'#'))
        return {};
    return url;
}

UpdateChecker::UpdateChecker(QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    // The timer is started before the proxy lookup, so a slow lookup counts against the same
    // deadline as the transfer.
    connect(deadline_, &QTimer::timeout, this, [this] { conclude(UpdateOutcome::kCouldNotCheck); });
}

UpdateChecker::~UpdateChecker() {
    if (reply_) {
        // The reply is disconnected first so that the signals raised by abort never reach this
        // half-destroyed object.
        reply_->disconnect(this);
        reply_->abort();
    }
}

bool UpdateChecker::check_update(const QUrl& url) {
    if (running()) return false;
    body_.clear();
    if (!url.isValid() || url.scheme() != QLatin1String("https")) {
        pending_ = true;
        // Even a URL that cannot be used counts as a running check. Its result is posted rather
        // than emitted, so finished never fires inside check_update.
        QTimer::singleShot(0, this, [this] { conclude(UpdateOutcome::kCouldNotCheck); });
        return true;
    }
    pending_ = true;
    deadline_->start(timeout_ms_);
    // The system's proxy settings may have to fetch a proxy script: ask for them on a thread of
    // their own, never on the window's.
    const std::uint64_t ticket = ++ticket_;
    // The list is shared because the lookup thread fills it and this thread reads it after the
    // thread's finished signal; both lambdas hold a copy.
    auto proxies = std::make_shared<QList<QNetworkProxy>>();
    QThread* lookup = QThread::create(
        [proxies, url] { *proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url)); });
    connect(lookup, &QThread::finished, lookup, &QObject::deleteLater);
    connect(lookup, &QThread::finished, this, [this, ticket, proxies, url] {
        // The lookup is dropped if the deadline has already concluded (pending_ false) or a newer
        // check has since taken a new ticket.
        if (ticket == ticket_ && pending_) send(url, proxies->value(0, QNetworkProxy(QNetworkProxy::NoProxy)));
    });
    lookup->start();
    return true;
}

void UpdateChecker::send(const QUrl& url, const QNetworkProxy& proxy) {
    // From here running() rests on reply_ instead of pending_.
    pending_ = false;
    manager_->setProxy(proxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quorvel"));
    request.setRawHeader("Accept", "text/*");
    if (!extra_ca_.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(extra_ca_);
        request.setSslConfiguration(tls);
    }
    reply_ = manager_->post(request, QByteArray());
    connect(reply_, &QNetworkReply::readyRead, this, &UpdateChecker::read_body);
    connect(reply_, &QNetworkReply::finished, this, &UpdateChecker::on_finished);
}

void UpdateChecker::read_body() {
    if (!reply_) return;
    // The read is capped at the bytes still missing: with 10 already held, at most 6 more are
    // read.
    body_ += reply_->read(kReplyBytes - body_.size());
    // The rest of the body does not count: stop the transfer here.
    if (body_.size() >= kReplyBytes) {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Once 16 bytes are in, the rest cannot change the outcome, so conclude ends the check and
        // aborts the transfer.
        conclude(evaluate_reply(status, std::string_view(body_.constData(), static_cast<std::size_t>(body_.size()))));
    }
}

void UpdateChecker::on_finished() {
    if (!reply_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        conclude(UpdateOutcome::kCouldNotCheck);
        return;
    }
    // A body shorter than 16 bytes is completed here from whatever is still unread.
    body_ += reply_->read(kReplyBytes - body_.size());
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    conclude(evaluate_reply(status, std::string_view(body_.constData(), static_cast<std::size_t>(body_.size()))));
}

void UpdateChecker::conclude(UpdateOutcome outcome) {
    // A second call for the same check, from the deadline, read_body or on_finished, finds nothing
    // running and returns, so finished is emitted once.
    if (!reply_ && !pending_) return;
    deadline_->stop();
    if (reply_) {
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        // The reply is disconnected before abort so that its own finished signal cannot re-enter
        // on_finished. It is deleted later because conclude may be running inside one of that
        // reply's slots.
        reply->disconnect(this);
        if (reply->isRunning()) reply->abort();
        reply->deleteLater();
    }
    pending_ = false;
    body_.clear();
    // Emitted last, with the state already reset, so a slot connected to finished can start the
    // next check.
    emit finished(outcome);
}

}  // namespace quorvel::app
