// Every value of the "Settings" profile section, in the order the chart state loads them: name,
// default, load rule, member, and what the options reset does with it.
#include "model/chart_state.h"
#include "model/settings.h"

namespace quorvel::model {

namespace {

// Shortens each row's member reference to its path, such as m_generations.m_gene. Macros ignore
// the anonymous namespace, so this macro and both row macros are undefined after the table;
// otherwise they would reach any code that follows in the file.
#define M(path) QUORVEL_SETTING_MEMBER(path)

// Builds a numeric row. The false marks the row as not text, fallback is its default, and there is
// no text default. The true after the member is the flag that in_memory clears for rows never read
// or written. The reset is kResetToDefault unless the row names kResetKeeps or a reset_to rule.
constexpr SettingDef number(const char* name, std::uint32_t fallback, LoadRule rule, SettingMember member,
                            ResetRule reset = kResetToDefault) {
    return {name, false, fallback, nullptr, rule, member, true, reset};
}
// Text rows carry their default as the text and 0 as the number. Their load rule is fixed to
// kTakeAsIs, so a text row cannot be given a range or value rule the way numeric rows are.
constexpr SettingDef text(const char* name, const char16_t* fallback, SettingMember member,
                          ResetRule reset = kResetToDefault) {
    return {name, true, 0, fallback, kTakeAsIs, member, true, reset};
}
// Set to its default in memory at every load; never read or written.
constexpr SettingDef in_memory(const char* name, std::uint32_t value, SettingMember member) {
    // The value goes in the default slot, and the load and reset rules are fixed, so such a row
    // only restores that value. lf_nom, lf_epoux, lf_lieu and lf_date use it for their height and
    // width (20 and 12). lf_titre instead stores its height and width as ordinary number rows.
    return {name, false, value, nullptr, kTakeAsIs, member, false, kResetToDefault};
}

// The stored fields of a font after its size, and then its text colour.
#define FONT_FIELDS(prefix, font)                                                   \
    number(prefix ".lfWeight", 400, kTakeAsIs, M(font.weight)),                      \
    number(prefix ".lfItalic", 0, kTakeAsIs, M(font.italic)),                        \
    number(prefix ".lfUnderline", 0, kTakeAsIs, M(font.underline)),                  \
    number(prefix ".lfStrikeOut", 0, kTakeAsIs, M(font.strike_out)),                 \
    number(prefix ".lfCharSet", 0, kTakeAsIs, M(font.char_set)),                     \
    number(prefix ".lfOutPrecision", 6, kTakeAsIs, M(font.out_precision)),           \
    number(prefix ".lfClipPrecision", 1, kTakeAsIs, M(font.clip_precision)),         \
    number(prefix ".lfQuality", 2, kTakeAsIs, M(font.quality)),                      \
    number(prefix ".lfPitchAndFamily", 0, kTakeAsIs, M(font.pitch_and_family)),      \
    text(prefix ".lfFaceName", u"Times New Roman", M(font.face_name))

// Expands to seven rows per fill. Only the type_couleur row takes the caller's load rule:
// texture_rectangle passes above_gives(4, 0) while texture_fond passes kTakeAsIs. The other six
// rows are the same for both fills.
#define FILL_FIELDS(prefix, fill, kind_rule)                                \
    number(prefix ".type_couleur", 0, kind_rule, M(fill.type_couleur)),     \
    number(prefix ".type_degrade", 0, kTakeAsIs, M(fill.type_degrade)),     \
    number(prefix ".couleur", 0, kTakeAsIs, M(fill.couleur)),               \
    number(prefix ".variante", 0, kTakeAsIs, M(fill.variante)),             \
    text(prefix ".fichier", u"", M(fill.fichier)),                          \
    number(prefix ".texture", 0, kTakeAsIs, M(fill.texture)),               \
    number(prefix ".motif", 0, kTakeAsIs, M(fill.motif))

// Some rows share a member: "biologique" and "Biologique" both fill biologique, and both keep it
// on reset. Stored names and members differ in places. lf_titre.couleur fills rgbColors_titre, and
// m_gedcom.t0 to t4 fill t0 to t4 with defaults 1 to 5. The bounds 1 to 126 given for m_gene and
// m_gened are the same ones the tree computation clamps them to. The 1 to 35 given for
// m_casevide.m_ndg matches the 35 children a box holds. Inserting a row shifts the load position
// of every row after it.
constexpr SettingDef kSettings[] = {
    number("biologique", 1, kNonZeroGivesOne, M(biologique), kResetKeeps),
    number("setnom", 1, kNonZeroGivesOne, M(setnom)),
    number("epoux", 0, kNonZeroGivesOne, M(epoux)),
    number("setprenom", 2, signed_above_gives(3, 2), M(setprenom)),
    number("setnaissance", 0, only_one_else(0), M(setnaissance)),
    number("setmariage", 0, only_one_else(0), M(setmariage)),
    number("setdece", 0, only_one_else(0), M(setdece)),
    number("lieu", 0, only_one_else(0), M(lieu)),
    number("interval", 1, kTakeAsIs, M(interval)),
    number("setaccolade", 1, only_one_else(1), M(setaccolade), reset_to(1, 0)),
    number("tuyau", 0, only_one_else(0), M(tuyau)),
    number("larg", 50, outside_gives(10, 250, 50), M(larg)),
    number("largeur_pen", 1, above_gives(128, 0), M(largeur_pen)),
    number("m_gene", 16, outside_gives(1, 126, 16), M(m_generations.m_gene)),
    number("m_gened", 16, outside_gives(1, 126, 16), M(m_generations.m_gened)),
    number("setcousin", 1, above_gives(3, 1), M(setcousin)),

    in_memory("lf_nom.lfHeight", 20, M(lf_nom.height)),
    in_memory("lf_nom.lfWidth", 12, M(lf_nom.width)),
    FONT_FIELDS("lf_nom", lf_nom),
    number("rgbColors_nom", 0, kTakeAsIs, M(rgbColors_nom)),
    in_memory("lf_epoux.lfHeight", 20, M(lf_epoux.height)),
    in_memory("lf_epoux.lfWidth", 12, M(lf_epoux.width)),
    FONT_FIELDS("lf_epoux", lf_epoux),
    number("rgbColors_epoux", 0, kTakeAsIs, M(rgbColors_epoux)),
    in_memory("lf_lieu.lfHeight", 20, M(lf_lieu.height)),
    in_memory("lf_lieu.lfWidth", 12, M(lf_lieu.width)),
    FONT_FIELDS("lf_lieu", lf_lieu),
    number("rgbColors_lieu", 0, kTakeAsIs, M(rgbColors_lieu)),
    number("lf_titre.lfHeight", 20, kTakeAsIs, M(lf_titre.height)),
    number("lf_titre.lfWidth", 12, kTakeAsIs, M(lf_titre.width)),
    FONT_FIELDS("lf_titre", lf_titre),
    number("lf_titre.couleur", 0, kTakeAsIs, M(rgbColors_titre)),
    in_memory("lf_date.lfHeight", 20, M(lf_date.height)),
    in_memory("lf_date.lfWidth", 12, M(lf_date.width)),
    FONT_FIELDS("lf_date", lf_date),
    number("rgbColors_date", 0, kTakeAsIs, M(rgbColors_date)),

    number("color_pen", 0, kTakeAsIs, M(color_pen)),
    number("texture_rectangle.brush.lbColor", 0x80FFFF, kTakeAsIs, M(texture_rectangle.brush.color),
           reset_to(0xFFFFFF)),
    number("texture_fond.brush.lbColor", 0xFFFFFF, kTakeAsIs, M(texture_fond.brush.color)),
    FILL_FIELDS("texture_rectangle", texture_rectangle, above_gives(4, 0)),
    FILL_FIELDS("texture_fond", texture_fond, kTakeAsIs),
    number("texture_mariage_couleur", 0xFFFF80, kTakeAsIs, M(texture_mariage_couleur), kResetKeeps),

    number("m_hauteur", 768, kTakeAsIs, M(m_hauteur)),
    number("m_largeur", 1024, kTakeAsIs, M(m_largeur)),
    number("inverse_nom", 0, only_one_else(0), M(inverse_nom)),
    number("police_fixe", 0, only_one_else(0), M(police_fixe)),
    text("titre", u"", M(titre)),
    number("m_implexe.m_type", 0, above_gives(4, 0), M(m_implexe.m_type)),
    number("m_implexe.couleur", 0x00FF00, kTakeAsIs, M(m_implexe.couleur), reset_to(0)),
    number("drapeau", 0, kTakeAsIs, M(drapeau)),
    number("m_miseenpage.m_largeur", 1, clamp_to(1, 16, 1, 16), M(m_miseenpage.m_largeur)),
    number("m_miseenpage.m_hauteur", 1, clamp_to(1, 16, 1, 16), M(m_miseenpage.m_hauteur)),
    number("m_casevide.m_ngd", 0, above_gives(4, 4), M(m_casevide.m_ngd)),
    number("m_casevide.m_ndg", 1, clamp_to(1, 35, 1, 35), M(m_casevide.m_ndg)),
    number("m_casevide.m_nag", 0, above_gives(8, 8), M(m_casevide.m_nag)),
    number("m_gedcom.t0", 1, kTakeAsIs, M(t0)),
    number("m_gedcom.t1", 2, kTakeAsIs, M(t1)),
    number("m_gedcom.t2", 3, kTakeAsIs, M(t2)),
    number("m_gedcom.t3", 4, kTakeAsIs, M(t3)),
    number("m_gedcom.t4", 5, kTakeAsIs, M(t4)),
    number("inversion_temps", 0, kTakeAsIs, M(inversion_temps)),
    number("p_titre", 0, kTakeAsIs, M(p_titre)),
    number("d_titre", 0, kTakeAsIs, M(d_titre)),
    number("color_sex", 1, kTakeAsIs, M(color_sex), reset_to(0)),
    number("lieu_mariage", 1, kTakeAsIs, M(lieu_mariage), reset_to(1, 0)),
    number("lieu_dece", 1, kTakeAsIs, M(lieu_dece), reset_to(1, 0)),
    number("setsosa", 0, kTakeAsIs, M(setsosa)),
    number("daten", 0, kTakeAsIs, M(daten), reset_to(1, 0)),
    number("daten_epoux", 0, kTakeAsIs, M(daten_epoux), kResetKeeps),
    number("dated_epoux", 0, kTakeAsIs, M(dated_epoux), kResetKeeps),
    number("lieun_epoux", 0, kTakeAsIs, M(lieun_epoux), kResetKeeps),
    number("lieud_epoux", 0, kTakeAsIs, M(lieud_epoux), kResetKeeps),
    number("dated", 0, kTakeAsIs, M(dated)),
    number("format_signe_naissance", 176, kTakeAsIs, M(format_signe_naissance)),
    number("format_signe_dece", 43, kTakeAsIs, M(format_signe_dece)),
    number("format_signe_mariage", 61, kTakeAsIs, M(format_signe_mariage)),
    number("tri", 0, kTakeAsIs, M(tri)),
    number("typeformat", 4, kTakeAsIs, M(typeformat)),
    number("langue", 4, kTakeAsIs, M(langue)),
    number("maj", 1, kTakeAsIs, M(maj)),
    number("Biologique", 1, kTakeAsIs, M(biologique), kResetKeeps),
    number("automise", 0, kTakeAsIs, M(automise)),
    number("aboville", 0, kTakeAsIs, M(aboville)),
    number("setma_gene", 0, kTakeAsIs, M(setma_gene)),
    number("diff_couple", 1, kTakeAsIs, M(diff_couple)),
    number("rectangle_rond", 0, kTakeAsIs, M(rectangle_rond)),
    number("m_haut_elip", 10, kTakeAsIs, M(m_haut_elip)),
    number("m_larg_elip", 10, kTakeAsIs, M(m_larg_elip)),
};

#undef FILL_FIELDS
#undef FONT_FIELDS
#undef M

}  // namespace

// The array has static storage, so the span stays valid for the program's life. Its length follows
// the rows, so adding or removing a row needs no count to be changed elsewhere.
std::span<const SettingDef> settings_table() { return kSettings; }

}  // namespace quorvel::model
