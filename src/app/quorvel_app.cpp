#include "app/quorvel_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>
#include <clocale>
#include <iostream>

#include "app/help_commands.h"
#include "app/main_frame.h"
#include "app/named_lock.h"
#include "app/quorvel_view.h"
#include "app/resource_ids.h"
#include "platform/language.h"
#include "platform/text_codec.h"

namespace quorvel::app {

int langue_from_value(const std::optional<std::u16string>& value) {
    if (!value || value->empty()) return 0;
    // The value was read into seven bytes as a UTF-16 string with its terminator: three
    // characters or more do not fit, and the number ends after the first character.
    if (value->size() >= 3) return 0;
    const char16_t first = value->front();
    return first >= u'0' && first <= u'9' ? first - u'0' : 0;
}

std::vector<const char*> locale_names_for(int langue) {
    switch (langue) {
        case platform::LANG_ENGLISH:
            return {"en_US.UTF-8", "en_GB.UTF-8", "C.UTF-8"};
        case platform::LANG_ITALIAN:
        case platform::LANG_SPANISH:  // Spanish runs with the Italian locale
            return {"it_IT.UTF-8", "C.UTF-8"};
        default:
            return {"fr_FR.UTF-8", "C.UTF-8"};
    }
}

void set_runtime_locale(int langue) {
    for (const char* name : locale_names_for(langue))
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    std::setlocale(LC_NUMERIC, "C");
}

QString qt_translation_for(int langue) {
    switch (langue) {
        case platform::LANG_ENGLISH: return {};
        case platform::LANG_ITALIAN: return QStringLiteral("qtbase_it");
        case platform::LANG_SPANISH: return QStringLiteral("qtbase_es");
        default: return QStringLiteral("qtbase_fr");
    }
}

// Qt's own texts (the file, font, colour and print dialogs, standard buttons) in the interface
// language, for as long as the application runs; a system without them shows them in English.
class QtTranslation {
public:
    explicit QtTranslation(int langue) {
        const QString name = qt_translation_for(langue);
        if (name.isEmpty()) return;
        installed_ = translator_.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                     QCoreApplication::installTranslator(&translator_);
    }
    ~QtTranslation() {
        if (installed_) QCoreApplication::removeTranslator(&translator_);
    }

private:
    QTranslator translator_;
    bool installed_ = false;
};

// Where the profile reports a failed save: the view's message box once it exists.
class CQuorvelApp::ProfileHost : public platform::Host {
public:
    explicit ProfileHost(CQuorvelApp& app) : app_(app) {}
    int message_box(std::u16string_view text, std::u16string_view caption, int type) override {
        if (CQuorvelView* view = app_.view()) return view->message_box(text, caption, type);
        if (app_.message_hook) return app_.message_hook(text, caption, type);
        std::cerr << platform::utf16_to_utf8(caption) << ": " << platform::utf16_to_utf8(text) << '\n';
        return platform::ID_OK;
    }
    void set_status_text(std::u16string_view) override {}
    void begin_wait_cursor() override {}
    void end_wait_cursor() override {}

private:
    CQuorvelApp& app_;
};

CQuorvelApp::CQuorvelApp() {
    langue_ = langue_from_value(platform::machine_value("LANGUE"));
    platform::LANGUE = langue_;
    select_resource_ids(langue_);
}

CQuorvelApp::~CQuorvelApp() { ExitInstance(0); }

CQuorvelView* CQuorvelApp::view() const { return frame_ ? frame_->view() : nullptr; }

bool CQuorvelApp::InitInstance(const QStringList& arguments) {
    set_runtime_locale(langue_);
    qt_translation_ = std::make_unique<QtTranslation>(langue_);
    lock_ = std::make_unique<NamedLock>("QuorvelMutexName");

    profile_host_ = std::make_unique<ProfileHost>(*this);
    profile_ = std::make_unique<platform::IniProfile>(platform::default_profile_path(), profile_host_.get());

    auto* view = new CQuorvelView(*profile_);
    view->message_hook = message_hook;
    frame_ = std::make_unique<CMainFrame>(langue_, view);

    // A first window of a comfortable size on the screen it opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableSize();
        frame_->resize(std::min(1280, available.width() * 9 / 10), std::min(900, available.height() * 9 / 10));
    }
    frame_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    check_update_at_start(*view);  // in the background: the start does not wait for the server

    view->OnInitialUpdate(arguments.size() >= 2 ? arguments.at(1) : QString());
    return true;
}

int CQuorvelApp::ExitInstance(int code) {
    frame_.reset();
    profile_.reset();
    profile_host_.reset();
    lock_.reset();
    qt_translation_.reset();
    return code;
}

}  // namespace quorvel::app
