#pragma once
// The application: decides the interface language of the whole process before anything else
// runs, then builds the single main window with its chart view, opens a file named on the
// command line and shows the recent files.
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/profile.h"

namespace quorvel::app {

class CMainFrame;
class CQuorvelView;
class QtTranslation;
class NamedLock;

/// `LANGUE` from the machine-wide value "LANGUE" (nullopt when there is none): the digit of its
/// first character; 0 (French) for a missing value, a first character that is not a digit, and a
/// text of three characters or more (too long for the value to be read at all).
int langue_from_value(const std::optional<std::u16string>& value);

/// The locale names tried, in order, for the interface language.
std::vector<const char*> locale_names_for(int langue);

/// Sets the C runtime locale for the interface language (the first name the system has; the
/// result is not tested), except numbers, which print and parse in the "C" locale everywhere.
/// Runs after Qt has set the locale from the environment.
void set_runtime_locale(int langue);

/// The name of Qt's own translation for the interface language ("qtbase_fr", "qtbase_it",
/// "qtbase_es"); empty for English, which Qt speaks without one.
QString qt_translation_for(int langue);

class CQuorvelApp {
public:
    /// Reads `LANGUE` from the machine-wide configuration and chooses the resource set. Needs
    /// no Qt; runs before the QApplication is made.
    CQuorvelApp();
    ~CQuorvelApp();
    CQuorvelApp(const CQuorvelApp&) = delete;
    CQuorvelApp& operator=(const CQuorvelApp&) = delete;

    /// With the QApplication made: the locale, Qt's own translation for the standard dialogs
    /// (when the system has it), the named lock, the per-user profile, the main
    /// window with its view (shown), the file named by `arguments[1]` when there is one, the
    /// recent files of the File menu and the caption. False when the start fails.
    bool InitInstance(const QStringList& arguments);
    /// After the event loop: releases the window and the profile; returns `code`.
    int ExitInstance(int code);

    /// The interface language chosen at construction.
    int langue() const { return langue_; }
    CMainFrame* frame() const { return frame_.get(); }
    CQuorvelView* view() const;
    platform::Profile* profile() const { return profile_.get(); }

    /// Answers message boxes instead of showing them, from the start on (tests).
    std::function<int(std::u16string_view, std::u16string_view, int)> message_hook;

private:
    class ProfileHost;

    int langue_ = 0;
    std::unique_ptr<QtTranslation> qt_translation_;
    std::unique_ptr<NamedLock> lock_;
    std::unique_ptr<ProfileHost> profile_host_;
    std::unique_ptr<platform::IniProfile> profile_;
    std::unique_ptr<CMainFrame> frame_;
};

}  // namespace quorvel::app
