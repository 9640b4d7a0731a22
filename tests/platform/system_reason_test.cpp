#include "platform/system_reason.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/host.h"
#include "platform/language.h"
#include "platform/profile.h"
#include "platform/text_codec.h"

using namespace quorvel::platform;
namespace fs = std::filesystem;

namespace {

// Whether the system has a locale of the interface language (the setup script makes them).
bool locale_installed(int langue) {
    for (const char* const* name = reason_locale_names(langue); *name != nullptr; ++name) {
        if (locale_t l = ::newlocale(LC_MESSAGES_MASK, *name, static_cast<locale_t>(nullptr))) {
            ::freelocale(l);
            return true;
        }
    }
    return false;
}

struct LangueGuard {
    explicit LangueGuard(int langue) { LANGUE = langue; }
    ~LangueGuard() { LANGUE = LANG_FRENCH; }
};

}  // namespace

// The system's words in the interface language: the C library's own translation, as a user of
// that language sees it elsewhere on the system; its English where the system lacks the locale.
TEST(SystemReason, TheCLibrarysTextInTheInterfaceLanguage) {
    struct Case {
        int langue;
        const char* no_file;
        const char* too_large;
    };
    const Case cases[] = {
        {LANG_FRENCH, "Aucun fichier ou dossier de ce type", "Fichier trop gros"},
        {LANG_ENGLISH, "No such file or directory", "File too large"},
        {LANG_ITALIAN, "File o directory non esistente", "File troppo grande"},
        {LANG_SPANISH, "No existe el fichero o el directorio", "Fichero demasiado grande"},
    };
    for (const Case& c : cases) {
        const LangueGuard langue(c.langue);
        // scripts/setup.sh makes the locales; a system without one gives the English text.
        const bool translated = locale_installed(c.langue);
        if (!translated) std::cout << "no locale for language " << c.langue << ": the English text\n";
        EXPECT_EQ(system_reason(ENOENT), translated ? c.no_file : "No such file or directory") << c.langue;
        EXPECT_EQ(system_reason(EFBIG), translated ? c.too_large : "File too large") << c.langue;
    }
}

// The settings that cannot be saved: our sentence and the system's reason, both in the interface
// language.
TEST(SystemReason, TheSettingsSaveFailureSpeaksTheInterfaceLanguage) {
    const fs::path dir = fs::temp_directory_path() / ("quorvel_reason_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path read_only = dir / "Quorvel.ini";
    std::ofstream(read_only) << "[Settings]\nlarg=70\n";
    fs::permissions(read_only, fs::perms(0444));
    struct Case {
        int langue;
        const char* sentence;
        const char* reason;
    };
    const Case cases[] = {
        {LANG_FRENCH, "Les réglages ne peuvent pas être enregistrés dans ", "le fichier est en lecture seule"},
        {LANG_ENGLISH, "The settings cannot be saved to ", "the file is read-only"},
        {LANG_ITALIAN, "Le impostazioni non possono essere salvate in ", "il file è di sola lettura"},
        {LANG_SPANISH, "Los ajustes no se pueden guardar en ", "el archivo es de solo lectura"},
    };
    for (const Case& c : cases) {
        const LangueGuard langue(c.langue);
        RecordingHost host;
        IniProfile profile(read_only.string(), &host);
        EXPECT_FALSE(profile.write_int("Settings", "larg", 90));
        ASSERT_EQ(host.messages.size(), 1u);
        const std::string text = utf16_to_utf8(host.messages[0].text);
        EXPECT_EQ(text.rfind(c.sentence + read_only.string(), 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(host.messages[0].caption, u"Settings");
    }
    fs::permissions(read_only, fs::perms(0644));
    fs::remove_all(dir);
}
