// Words and month names of printed dates, exactly as shown (odd spellings included).
#include "model/tables/date_names.h"

namespace quorvel::model::tables {

// One row per DateLanguage value (row 1 holds the English words), with fields in DateWords order.
// The about word ends in a blank and the and word has a blank on each side, so "Around " plus a
// date, or a date plus " and " plus a date, reads correctly when joined as is. The before, between
// and after words carry no blank of their own.
const DateWords kDateWords[8] = {
    {u"Vor", u"Zwischen", u"Nach", u"Gegen ", u" und "},
    {u"Before", u"Between", u"After", u"Around ", u" and "},
    {u"Inden", u"Mellem", u"Efter", u"Imod ", u" og "},
    {u"Antes de", u"Entre", u"Después de", u"Aacia ", u" Y "},
    {u"Avant", u"Entre", u"Après", u"Vers ", u" et "},
    {u"Prima", u"Tra", u"Dopo", u"Verso ", u" e "},
    {u"Voor", u"Tussen", u"Achter", u"Naar ", u" en "},
    {u"Antes de", u"Entre", u"Depois de", u"la para ", u" e "},
};

// Indexed as [language][month - 1], with January in column 0. Name lengths differ within a row:
// French mixes three and four letters (mai, janv, août), so no code may assume three characters
// per name.
const char16_t* const kShortMonthNames[8][12] = {
    {u"Jan", u"Feb", u"Mrz", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"},
    {u"Jan", u"Feb", u"Mar", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
    {u"jan", u"feb", u"mar", u"apr", u"maj", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"},
    {u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"},
    {u"janv", u"févr", u"mars", u"avr", u"mai", u"juin", u"juil", u"août", u"sept", u"oct", u"nov", u"déc"},
    {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov", u"dic"},
    {u"jan", u"feb", u"mrt", u"apr", u"mei", u"jun", u"jul", u"aug", u"sep", u"okt", u"nov", u"dec"},
    {u"Jan", u"Fev", u"Mar", u"Abr", u"Mai", u"Jun", u"Jul", u"Ago", u"Set", u"Out", u"Nov", u"Dez"},
};

// Uses the same [language][month - 1] layout as the short names. Capitals are printed as stored:
// lower-case in rows 2 to 6, capitalised in rows 0, 1 and 7.
const char16_t* const kLongMonthNames[8][12] = {
    {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
     u"November", u"Dezember"},
    {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September",
     u"October", u"November", u"December"},
    {u"januar", u"februar", u"marts", u"april", u"maj", u"juni", u"juli", u"august", u"september", u"oktober",
     u"november", u"december"},
    {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto", u"septiembre",
     u"octubre", u"noviembre", u"diciembre"},
    {u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août", u"septembre",
     u"octobre", u"novembre", u"décembre"},
    {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto", u"settembre",
     u"ottobre", u"novembre", u"dicembre"},
    {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus", u"september",
     u"oktober", u"november", u"december"},
    {u"Janeiro", u"Fevereiro", u"Março", u"Abril", u"Maio", u"Junho", u"Julho", u"Agosto", u"Setembro",
     u"Outubro", u"Novembro", u"Dezembro"},
};

// Element month - 1 holds Republican month 1 to 13, so the complementary days sit at index 12.
// Each of the thirteen short names is four letters long.
const char16_t* const kRepublicanShortNames[13] = {
    u"vend", u"brum", u"frim", u"nivô", u"pluv", u"vent", u"germ",
    u"flor", u"prar", u"mess", u"ther", u"fruc", u"sans",
};

// Indexed by month - 1 like the short list, so both arrays must keep the same thirteen-entry
// order. Index 12 names the complementary days rather than a month.
const char16_t* const kRepublicanLongNames[13] = {
    u"Vendémiaire", u"Brumaire", u"Frimaire", u"Nivôse",    u"Pluviôse",  u"Ventôse",         u"Germinal",
    u"Floréal",     u"prarial",  u"messidor", u"thermidor", u"fructidor", u"Sans-culottides",
};

}  // namespace quorvel::model::tables
