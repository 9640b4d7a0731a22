// The C library's error texts in the interface language, read through a locale object of that
// language (never the process's own locale, which the program sets for other ends).
#include "platform/system_reason.h"

#include <locale.h>
#include <string.h>

#include <mutex>

#include "platform/language.h"

namespace quorvel::platform {

namespace {

constexpr const char* kFrench[] = {"fr_FR.UTF-8", "fr_BE.UTF-8", "fr_CH.UTF-8", "fr_CA.UTF-8", nullptr};
constexpr const char* kEnglish[] = {"C.UTF-8", nullptr};
constexpr const char* kItalian[] = {"it_IT.UTF-8", "it_CH.UTF-8", nullptr};
constexpr const char* kSpanish[] = {"es_ES.UTF-8", "es_MX.UTF-8", nullptr};

// One locale per language, made on first use and kept for the process's life; null when none of
// its names is installed. The character type is UTF-8 so the translations come as they are.
locale_t locale_of(int langue) {
    static std::once_flag once;
    static locale_t made[4] = {};
    std::call_once(once, [] {
        for (int l = 0; l < 4; ++l)
            for (const char* const* name = reason_locale_names(l); *name != nullptr && made[l] == nullptr; ++name)
                made[l] = ::newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, *name, static_cast<locale_t>(nullptr));
    });
    return langue >= 0 && langue < 4 ? made[langue] : made[LANG_FRENCH];
}

}  // namespace

const char* const* reason_locale_names(int langue) {
    switch (langue) {
        case LANG_ENGLISH: return kEnglish;
        case LANG_ITALIAN: return kItalian;
        case LANG_SPANISH: return kSpanish;
        default: return kFrench;
    }
}

std::string reason_text(Reason reason, const std::string& detail) {
    struct Row {
        const char* french;
        const char* english;
        const char* italian;
        const char* spanish;
    };
    static constexpr Row kRows[] = {
        {"ce n'est pas un fichier ordinaire", "not a regular file", "non è un file normale", "no es un archivo normal"},
        {"le fichier est en lecture seule", "the file is read-only", "il file è di sola lettura",
         "el archivo es de solo lectura"},
        {"écriture incomplète", "short write", "scrittura incompleta", "escritura incompleta"},
        {"le fichier ne peut pas être lu", "cannot read the file", "il file non può essere letto",
         "no se puede leer el archivo"},
    };
    const Row& row = kRows[static_cast<int>(reason)];
    std::string text;
    switch (LANGUE) {
        case LANG_ENGLISH: text = row.english; break;
        case LANG_ITALIAN: text = row.italian; break;
        case LANG_SPANISH: text = row.spanish; break;
        default: text = row.french; break;
    }
    if (!detail.empty()) text += (LANGUE == LANG_ENGLISH || LANGUE == LANG_ITALIAN || LANGUE == LANG_SPANISH ? ": " : " : ") + detail;
    return text;
}

std::string system_reason(int error) {
    int langue = LANGUE;
    if (langue < LANG_FRENCH || langue > LANG_SPANISH) langue = LANG_FRENCH;
    locale_t locale = locale_of(langue);
    if (locale == nullptr) locale = locale_of(LANG_ENGLISH);
    if (locale != nullptr) return ::strerror_l(error, locale);
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace quorvel::platform
