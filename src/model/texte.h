#pragma once
// Interface texts that code builds at run time (progress lines, warnings, person card labels,
// place-part role names), keyed by number, in the interface language.

namespace quorvel::model {

/// Keys of the interface text table: 1 to 87, some without a text.
using TextKey = int;

/// The message line when nothing else is shown ("For help, press F1").
inline constexpr TextKey kTextIdle = 37;
/// A file read whole held no individual (%s: the file).
inline constexpr TextKey kTextNoIndividual = 85;
/// The same for a file saved as UTF-16 (%s: the file).
inline constexpr TextKey kTextNoIndividualUtf16 = 86;
/// The chart's drawing copy could not be allocated after the file was read (%d: persons).
inline constexpr TextKey kTextChartOutOfMemory = 87;

/// The constant text of key in the current interface language (platform::LANGUE: 1 English,
/// 2 Italian, anything else French). A key without a text in that language gives
/// "texte : absent", "texte : missing" or "testo: mancano". The pointer stays valid for the
/// program's life. The file-dialog filter keys hold label/pattern pairs each ended by a NUL, the
/// list ended by a second NUL.
const char16_t* texte(TextKey key);

}  // namespace quorvel::model
