// Picture names in the Debian 16x11 country flag set (/usr/share/flags/countries/16x11/<name>.png):
// the ISO alpha-2 code of every country flag id, and the regions that the set draws themselves.
// The set has no picture for Antarctica (aq). England has no flag id: its texts yield the
// United Kingdom's.
#include "model/tables/country_keys.h"

namespace quorvel::model::tables {

// clang-format off
const std::array<FlagPictureName, 212> kFlagPictureNames = {{
    {207, "fr"},        // France
    {208, "be"},        // Belgium
    {210, "ie"},        // Ireland
    {211, "it"},        // Italy
    {212, "ly"},        // Libya
    {213, "af"},        // Afghanistan
    {214, "za"},        // South Africa
    {215, "al"},        // Albania
    {216, "dz"},        // Algeria
    {217, "de"},        // Germany
    {219, "au"},        // Australia
    {220, "kh"},        // Cambodia
    {221, "cn"},        // China
    {222, "cy"},        // Cyprus
    {223, "cu"},        // Cuba
    {226, "ad"},        // Andorra
    {227, "ao"},        // Angola
    {228, "ai"},        // Anguilla
    {229, "aq"},        // Antarctica
    {230, "at"},        // Austria
    {231, "az"},        // Azerbaijan
    {232, "ag"},        // Antigua and Barbuda
    {233, "an"},        // Netherlands Antilles
    {234, "sa"},        // Saudi Arabia
    {236, "am"},        // Armenia
    {237, "aw"},        // Aruba
    {239, "ar"},        // Argentina
    {240, "bs"},        // Bahamas
    {241, "bh"},        // Bahrain
    {242, "bd"},        // Bangladesh
    {243, "bb"},        // Barbados
    {244, "bz"},        // Belize
    {245, "bj"},        // Benin
    {246, "bm"},        // Bermuda
    {247, "bt"},        // Bhutan
    {248, "bo"},        // Bolivia
    {249, "by"},        // Belarus
    {250, "ba"},        // Bosnia and Herzegovina
    {251, "bw"},        // Botswana
    {252, "br"},        // Brazil
    {253, "bf"},        // Burkina Faso
    {254, "bi"},        // Burundi
    {255, "bn"},        // Brunei
    {256, "bg"},        // Bulgaria
    {258, "co"},        // Colombia
    {259, "ky"},        // Cayman Islands
    {260, "cm"},        // Cameroon
    {261, "ca"},        // Canada
    {262, "cv"},        // Cape Verde
    {263, "cf"},        // Central African Republic
    {264, "cl"},        // Chile
    {265, "km"},        // Comoros
    {266, "cg"},        // Congo
    {268, "cr"},        // Costa Rica
    {269, "ci"},        // Ivory Coast
    {270, "hr"},        // Croatia
    {272, "dk"},        // Denmark
    {273, "dj"},        // Djibouti
    {274, "do"},        // Dominican Republic
    {275, "dm"},        // Dominica
    {277, "eg"},        // Egypt
    {278, "ae"},        // United Arab Emirates
    {279, "ec"},        // Ecuador
    {281, "es"},        // Spain
    {282, "ee"},        // Estonia
    {283, "us"},        // United States
    {284, "et"},        // Ethiopia
    {285, "fk"},        // Falkland Islands
    {286, "fo"},        // Faroe Islands
    {287, "fj"},        // Fiji
    {288, "fi"},        // Finland
    {290, "ga"},        // Gabon
    {291, "gm"},        // Gambia
    {292, "ge"},        // Georgia
    {293, "gh"},        // Ghana
    {294, "gi"},        // Gibraltar
    {295, "gr"},        // Greece
    {296, "gd"},        // Grenada
    {297, "gl"},        // Greenland
    {298, "gt"},        // Guatemala
    {299, "gw"},        // Guinea-Bissau
    {300, "gn"},        // Guinea
    {301, "gq"},        // Equatorial Guinea
    {302, "gy"},        // Guyana
    {303, "ht"},        // Haiti
    {304, "hn"},        // Honduras
    {305, "hu"},        // Hungary
    {306, "in"},        // India
    {307, "id"},        // Indonesia
    {308, "ir"},        // Iran
    {309, "iq"},        // Iraq
    {310, "is"},        // Iceland
    {311, "il"},        // Israel
    {312, "jm"},        // Jamaica
    {313, "jp"},        // Japan
    {314, "jo"},        // Jordan
    {315, "kz"},        // Kazakhstan
    {316, "ke"},        // Kenya
    {317, "kg"},        // Kyrgyzstan
    {318, "ki"},        // Kiribati
    {319, "kw"},        // Kuwait
    {320, "la"},        // Laos
    {321, "ls"},        // Lesotho
    {322, "lv"},        // Latvia
    {323, "lb"},        // Lebanon
    {324, "lr"},        // Liberia
    {325, "li"},        // Liechtenstein
    {326, "lt"},        // Lithuania
    {327, "lu"},        // Luxembourg
    {328, "mk"},        // Macedonia
    {329, "mg"},        // Madagascar
    {330, "my"},        // Malaysia
    {331, "mw"},        // Malawi
    {332, "mv"},        // Maldives
    {333, "ml"},        // Mali
    {334, "mt"},        // Malta
    {336, "ma"},        // Morocco
    {337, "mh"},        // Marshall Islands
    {338, "mu"},        // Mauritius
    {339, "mr"},        // Mauritania
    {340, "mx"},        // Mexico
    {341, "fm"},        // Micronesia
    {342, "md"},        // Moldova
    {343, "mc"},        // Monaco
    {344, "mn"},        // Mongolia
    {345, "ms"},        // Montserrat
    {346, "mz"},        // Mozambique
    {347, "mm"},        // Myanmar
    {348, "na"},        // Namibia
    {349, "nr"},        // Nauru
    {350, "np"},        // Nepal
    {351, "ni"},        // Nicaragua
    {353, "ne"},        // Niger
    {354, "ng"},        // Nigeria
    {355, "no"},        // Norway
    {356, "nz"},        // New Zealand
    {358, "om"},        // Oman
    {359, "ug"},        // Uganda
    {361, "uz"},        // Uzbekistan
    {362, "pk"},        // Pakistan
    {363, "pw"},        // Palau
    {364, "ps"},        // Palestine
    {365, "pa"},        // Panama
    {366, "pg"},        // Papua New Guinea
    {367, "py"},        // Paraguay
    {368, "nl"},        // Netherlands
    {369, "pe"},        // Peru
    {370, "ph"},        // Philippines
    {371, "pn"},        // Pitcairn Islands
    {372, "pl"},        // Poland
    {373, "pr"},        // Puerto Rico
    {374, "pt"},        // Portugal
    {375, "qa"},        // Qatar
    {377, "ro"},        // Romania
    {378, "gb"},        // United Kingdom
    {379, "ru"},        // Russia
    {380, "rw"},        // Rwanda
    {381, "kn"},        // Saint Kitts and Nevis
    {382, "sh"},        // Saint Helena
    {383, "lc"},        // Saint Lucia
    {384, "sm"},        // San Marino
    {385, "vc"},        // Saint Vincent and the Grenadines
    {386, "st"},        // Sao Tome and Principe
    {387, "sb"},        // Solomon Islands
    {388, "sv"},        // El Salvador
    {389, "ws"},        // Samoa
    {390, "sn"},        // Senegal
    {391, "sc"},        // Seychelles
    {392, "sl"},        // Sierra Leone
    {393, "sg"},        // Singapore
    {394, "sk"},        // Slovakia
    {395, "so"},        // Somalia
    {396, "sd"},        // Sudan
    {397, "lk"},        // Sri Lanka
    {398, "se"},        // Sweden
    {399, "ch"},        // Switzerland
    {400, "sr"},        // Suriname
    {401, "sz"},        // Swaziland
    {402, "si"},        // Slovenia
    {403, "sy"},        // Syria
    {404, "tj"},        // Tajikistan
    {405, "tw"},        // Taiwan
    {406, "tz"},        // Tanzania
    {407, "td"},        // Chad
    {408, "cz"},        // Czech Republic
    {409, "th"},        // Thailand
    {410, "tg"},        // Togo
    {411, "to"},        // Tonga
    {412, "tt"},        // Trinidad and Tobago
    {415, "tm"},        // Turkmenistan
    {416, "tc"},        // Turks and Caicos Islands
    {417, "tr"},        // Turkey
    {418, "tv"},        // Tuvalu
    {419, "ua"},        // Ukraine
    {420, "uy"},        // Uruguay
    {421, "vu"},        // Vanuatu
    {422, "va"},        // Vatican City
    {423, "ve"},        // Venezuela
    {424, "vg"},        // Virgin Islands
    {426, "ye"},        // Yemen
    {428, "zm"},        // Zambia
    {429, "zw"},        // Zimbabwe
    {455, "cs"},        // Serbia and Montenegro
    {456, "cd"},        // Democratic Republic of the Congo
    {465, "er"},        // Eritrea
    {466, "kp"},        // North Korea
    {672, "catalonia"}, // Catalonia (Spain)
    {728, "kr"},        // South Korea
    {1538, "scotland"}, // Scotland (United Kingdom)
    {1540, "wales"},    // Wales (United Kingdom)
    {1774, "vn"},       // Vietnam
    {1789, "tn"},       // Tunisia
}};
// clang-format on

}  // namespace quorvel::model::tables
