#pragma once
// The check for a newer version: one HTTPS request to our web server, whose reply body starts
// with "major;minor;build". It runs in the background on the event loop and reports one of three
// outcomes; a failure is never taken for "no newer version".
#include <QObject>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;
class QTimer;

namespace quorvel::app {

enum class UpdateOutcome { kNewer, kNotNewer, kCouldNotCheck };

/// The program's own version as the server's numbers compare: 3.7.0.
inline constexpr std::int64_t kOwnVersion = 3 * 65536 + 7 * 256 + 0;

/// The host asked when the machine-wide configuration names none.
inline constexpr const char* kDefaultUpdateHost = "www.tamsord.com";

/// How many bytes of the reply body count.
inline constexpr int kReplyBytes = 16;

/// The numbers of a reply body: at most its first 16 bytes read as "%d;%d;%d" (blanks before a
/// number skipped, optional sign), numbers that the text does not give count as 0. Nullopt when
/// the body does not even start with a number, or a number does not fit 32 bits.
std::optional<std::array<std::int32_t, 3>> parse_version_reply(std::string_view body);

/// major × 65536 + minor × 256 + build, in 64 bits so no reply overflows.
std::int64_t version_value(const std::array<std::int32_t, 3>& numbers);

/// The outcome of a complete reply: only status 200 with a parsable body counts.
UpdateOutcome evaluate_reply(int http_status, std::string_view body);

/// The host named by the machine-wide value "UPDATE_HOST" ("name" or "name:port"), else ours.
QString update_host();

/// https://<host>/version64.txt; an invalid URL when `host` is not a plain host with an optional
/// port.
QUrl update_url(const QString& host);

/// One check at a time on the event loop: POST "version64.txt" (no body) over HTTPS with the
/// system's proxy settings, peer verified; gives up after the timeout. `finished` is emitted
/// exactly once per `check_update`, never from inside it.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    explicit UpdateChecker(QObject* parent = nullptr);
    ~UpdateChecker() override;

    /// Starts the check of `url`; false (and nothing emitted) while another is under way.
    bool check_update(const QUrl& url);
    bool running() const { return reply_ != nullptr || pending_; }

    /// Gives up when the whole exchange takes longer (milliseconds; 8 s unless set).
    void set_timeout(int milliseconds) { timeout_ms_ = milliseconds; }
    /// Certificates trusted beside the system's (tests serve a certificate of their own).
    void set_extra_ca_certificates(const QList<QSslCertificate>& certificates) { extra_ca_ = certificates; }

signals:
    void finished(quorvel::app::UpdateOutcome outcome);

private:
    void send(const QUrl& url, const QNetworkProxy& proxy);
    void read_body();
    void conclude(UpdateOutcome outcome);
    void on_finished();

    QNetworkAccessManager* manager_;
    QNetworkReply* reply_ = nullptr;
    QTimer* deadline_;
    QByteArray body_;
    QList<QSslCertificate> extra_ca_;
    int timeout_ms_ = 8000;
    bool pending_ = false;      // started, but no request sent yet
    std::uint64_t ticket_ = 0;  // the check that a finished proxy lookup belongs to
};

}  // namespace quorvel::app
