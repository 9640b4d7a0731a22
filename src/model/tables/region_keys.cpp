// Region key tables of the countries other than France: for each country, the keys that tell its
// regions, provinces or states apart and the flag id each one yields. A key tests the first
// characters of an upper-cased, accent-folded region text: a letter or other character must stand
// at its position, '.' leaves the position untested, '_' is a blank, '$' is the end of the text.
// The keys follow the French names of the regions. Within one table (and within one fallback
// list) no text matches two keys.
#include "model/tables/region_tables.h"

namespace quorvel::model::tables {

namespace {

// 208 Belgium
constexpr RegionKey kBelgium[] = {
    {"A", 588}, {"N", 589}, {"B.......F", 590}, {"B.......W", 591}, {"F........C", 592},
    {"W", 592}, {"F........R", 593}, {"O", 593}, {"H", 594}, {"L.E", 595}, {"L.M", 596},
    {"L.X", 597},
};

// 210 Ireland
constexpr RegionKey kIreland[] = {
    {"C", 1086}, {"L", 1088}, {"M", 1089}, {"U", 1090},
};

// 211 Italy
constexpr RegionKey kItaly[] = {
    {"A", 615}, {"B", 616}, {"C.L", 617}, {"C.M", 618}, {"E", 619}, {"F", 620}, {"LA", 621},
    {"LI", 622}, {"LO", 623}, {"O", 624}, {"MA", 625}, {"MO", 626}, {"PI", 627}, {"PO", 628},
    {"SA", 629}, {"SE", 630}, {"SI", 631}, {"TO", 632}, {"TR", 633}, {"VA", 634}, {"VE", 635},
};

// 217 Germany
constexpr RegionKey kGermany[] = {
    {"BAD", 598}, {"BAS", 599}, {"BAV", 600}, {"BE", 601}, {"BR.N", 602}, {"BR.M", 603},
    {"HA", 604}, {"HE", 606}, {"M", 607}, {"R........P", 608}, {"R........D", 609}, {"SC", 610},
    {"T", 611}, {"SA..-", 612}, {"SA..E", 613}, {"SA..$", 614},
};

// 219 Australia
constexpr RegionKey kAustralia[] = {
    {"AB", 711}, {"AU........M", 712}, {"AU........O", 713}, {"H", 714}, {"N", 715}, {"Q", 716},
    {"V", 717}, {"TA", 718}, {"TE..........E", 719}, {"TE..........U", 720},
};

// 221 China
constexpr RegionKey kChina[] = {
    {"T", 805},
};

// 222 Cyprus
constexpr RegionKey kCyprus[] = {
    {"C", 807},
};

// 230 Austria
constexpr RegionKey kAustria[] = {
    {"BA", 681}, {"BU", 682}, {"C", 683}, {"ST", 686}, {"T", 687}, {"VI", 688}, {"VO", 689},
    {"H", 722}, {"SA", 723},
};

// 231 Azerbaijan
constexpr RegionKey kAzerbaijan[] = {
    {"H", 732}, {"N", 733},
};

// 239 Argentina
constexpr RegionKey kArgentina[] = {
    {"B", 690}, {"C..C", 691}, {"C..D", 692}, {"C..R", 693}, {"E", 694}, {"F", 695}, {"J", 696},
    {"L..P", 697}, {"L..R", 698}, {"ME", 699}, {"MI", 700}, {"N", 701}, {"S.L.A", 702},
    {"S..JU", 703}, {"S..LU", 704}, {"S.N.AC", 705}, {"S.N.AF", 706}, {"S.N.AG", 707}, {"TE", 708},
    {"TU", 710},
};

// 248 Bolivia
constexpr RegionKey kBolivia[] = {
    {"S", 705}, {"CH", 735}, {"CO", 737}, {"E", 738}, {"L", 740}, {"O", 741}, {"PA", 743},
    {"PO", 744}, {"T", 748},
};

// 250 Bosnia and Herzegovina
constexpr RegionKey kBosniaAndHerzegovina[] = {
    {"F", 749}, {"R", 750},
};

// 251 Botswana
constexpr RegionKey kBotswana[] = {
    {"K", 751}, {"S", 752},
};

// 252 Brazil
constexpr RegionKey kBrazil[] = {
    {"A..E", 753}, {"A..G", 754}, {"A..P", 755}, {"A..Z", 756}, {"B", 757}, {"C", 758}, {"D", 759},
    {"E", 760}, {"G", 761}, {"M.R", 762}, {"M.T.........$", 763}, {"M.T........._", 764},
    {"M.N", 765}, {"PA..$", 767}, {"PA..I", 769}, {"PA..N", 770}, {"PE", 771}, {"PI", 772},
    {"R...D", 774}, {"R...G.........S", 775}, {"R...G.........N", 776}, {"R...O", 777},
    {"R...I", 778}, {"S.N", 780}, {"S.O", 782}, {"S.R", 783}, {"T", 784},
};

// 258 Colombia
constexpr RegionKey kColombia[] = {
    {"AM", 808}, {"AN", 809}, {"AR", 810}, {"AT", 811}, {"B.L", 812}, {"B.Y", 813}, {"CAL", 814},
    {"CAQ", 815}, {"CAS", 816}, {"CAU", 817}, {"CE", 818}, {"CH", 819}, {"CO", 820}, {"CU", 821},
    {"G..I", 822}, {"G..V", 823}, {"H", 825}, {"L", 826}, {"MA", 827}, {"ME", 828}, {"NA", 829},
    {"NO", 830}, {"P", 831}, {"Q", 832}, {"R", 834}, {"SU", 835}, {"SA......E", 837},
    {"SA......_", 838}, {"SA......R", 839}, {"T", 840}, {"V.L", 841}, {"V.U", 842}, {"V.C", 843},
};

// 261 Canada
constexpr RegionKey kCanada[] = {
    {"A", 785}, {"C", 786}, {"I", 787}, {"M", 788}, {"N.......B", 789}, {"N.......E", 790},
    {"O", 791}, {"Q", 792}, {"S", 793}, {"T", 794},
};

// 264 Chile
constexpr RegionKey kChile[] = {
    {"AI", 795}, {"AN", 796}, {"AR", 797}, {"AT", 798}, {"C", 799}, {"M", 800}, {"S", 801},
    {"T", 802}, {"V", 804},
};

// 268 Costa Rica
constexpr RegionKey kCostaRica[] = {
    {"A", 856}, {"C", 857}, {"G", 858}, {"H", 859}, {"L", 860}, {"P", 861}, {"S", 862},
};

// 270 Croatia
constexpr RegionKey kCroatia[] = {
    {"BJ", 863}, {"BR", 864}, {"D", 865}, {"I", 866}, {"KA", 867}, {"KO", 868}, {"KR", 869},
    {"L", 870}, {"M", 871}, {"O", 872}, {"PO", 873}, {"PR", 874}, {"S.B", 875}, {"S.S", 876},
    {"S.L", 877}, {"VA", 878}, {"VI", 879}, {"VU", 880}, {"Z.D", 881}, {"Z.G", 882},
};

// 277 Egypt
constexpr RegionKey kEgypt[] = {
    {"AD", 883}, {"AL.BA", 884}, {"AL.BU", 885}, {"AL.G", 886}, {"AL.I.K", 887}, {"AL.I.M", 888},
    {"AL.M", 889}, {"AL.Q.H", 890}, {"AL.Q.L", 891}, {"AL.W", 893}, {"AS.S", 894}, {"AS._", 895},
    {"AS.I", 896}, {"AS.O", 897}, {"BE", 898}, {"BU", 899}, {"D", 900}, {"G", 901}, {"J", 902},
    {"KA", 903}, {"KE", 904}, {"MA", 905}, {"ME", 907}, {"MI", 908}, {"SH", 909}, {"SO", 910},
};

// 278 United Arab Emirates
constexpr RegionKey kUnitedArabEmirates[] = {
    {"AB", 911}, {"AJ", 912}, {"AS", 913}, {"S", 913}, {"D", 914}, {"F", 915}, {"R", 916},
    {"U", 918},
};

// 279 Ecuador
constexpr RegionKey kEcuador[] = {
    {"A", 919}, {"B", 920}, {"C.N", 921}, {"C.R", 922}, {"C.I", 923}, {"C.T", 924}, {"EL", 925},
    {"ES", 926}, {"GA", 927}, {"GU", 928}, {"I", 929}, {"L.J", 930}, {"L.S", 931}, {"MA", 932},
    {"MO", 933}, {"N", 934}, {"O", 935}, {"PA", 936}, {"PI", 937}, {"S", 938}, {"T", 939},
    {"Z", 940},
};

// 281 Spain
constexpr RegionKey kSpain[] = {
    {"AN", 663}, {"AR", 664}, {"AS", 665}, {"B", 666}, {"C.NA", 667}, {"C.S.......E", 669},
    {"C.S.......A", 670}, {"C.NT", 671}, {"C.T", 672}, {"E", 673}, {"G", 674}, {"L", 675},
    {"MA", 676}, {"MU", 677}, {"N", 678}, {"P", 679}, {"V", 680},
};

// 282 Estonia
constexpr RegionKey kEstonia[] = {
    {"HA", 941}, {"HI", 942}, {"I", 943}, {"JA", 944}, {"JO", 945}, {"L....M", 946},
    {"L....-", 947}, {"PA", 948}, {"PO", 949}, {"R", 950}, {"S", 951}, {"T", 952}, {"VA", 953},
    {"VI", 954}, {"VO", 955},
};

// 283 United States
constexpr RegionKey kUnitedStates[] = {
    {"A..B", 956}, {"A..S", 957}, {"A..Z", 958}, {"A..A", 959}, {"C...F", 960},
    {"C...L.......N", 961}, {"C...L.......S", 962}, {"C...R", 963}, {"C...E", 964},
    {"DA........N", 965}, {"DA........S", 966}, {"DE", 967}, {"DI", 968}, {"F", 969}, {"G", 970},
    {"H", 971}, {"ID", 972}, {"IL", 973}, {"IN", 974}, {"IO", 975}, {"KA", 976}, {"KE", 977},
    {"L", 978}, {"MAI", 979}, {"MAR", 981}, {"MI....A", 982}, {"MI....O", 983}, {"MI....S", 984},
    {"MI....R", 985}, {"MO", 986}, {"N.B", 987}, {"N.V", 988}, {"N.W.H", 989}, {"N.W.J", 990},
    {"N.W.Y", 991}, {"N.O", 993}, {"OH", 994}, {"OK", 995}, {"OR", 996}, {"P", 997}, {"R", 998},
    {"T.N", 999}, {"T.X", 1000}, {"U", 1001}, {"VE", 1002}, {"VI......$", 1003},
    {"VI......_", 1004}, {"WA", 1005}, {"WI", 1006}, {"WY", 1007},
};
// Massachusetts and any other MA text that is neither Maine nor Maryland.
constexpr RegionKey kUnitedStatesFallback[] = {{"MA", 976}};

// 284 Ethiopia
constexpr RegionKey kEthiopia[] = {
    {"AF", 1008}, {"AM", 1009}, {"B", 1010}, {"G", 1011}, {"H", 1012}, {"O", 1014}, {"S.M", 1015},
    {"S.U", 1016}, {"T", 1017},
};

// 288 Finland
constexpr RegionKey kFinland[] = {
    {"A", 1018}, {"F.........E", 1019}, {"F.........C", 1020}, {"F.........R", 1021}, {"L", 1022},
    {"O", 1023},
};

// 292 Georgia
constexpr RegionKey kGeorgia[] = {
    {".B", 1024}, {".D", 1025}, {".S", 1026},
};

// 295 Greece
constexpr RegionKey kGreece[] = {
    {"A", 1027},
};

// 298 Guatemala
constexpr RegionKey kGuatemala[] = {
    {"A", 1028}, {"C", 1029}, {"H", 1030}, {"JA", 1031}, {"JU", 1032}, {"Q", 1033}, {"R", 1034},
    {"SA", 1035}, {"SO", 1036}, {"T", 1037},
};

// 305 Hungary
constexpr RegionKey kHungary[] = {
    {"B....-", 1038}, {"B....N", 1039}, {"B....S", 1040}, {"B....O", 1041}, {"C", 1042},
    {"F", 1043}, {"G", 1044}, {"HA", 1045}, {"HE", 1046}, {"J", 1047}, {"K", 1048}, {"N", 1049},
    {"P", 1050}, {"SO", 1051}, {"SZ", 1052}, {"T", 1053}, {"VA", 1054}, {"VE", 1055}, {"Z", 1056},
};

// 306 India
constexpr RegionKey kIndia[] = {
    {"J", 1057}, {"S", 1058},
};

// 307 Indonesia
constexpr RegionKey kIndonesia[] = {
    {"A", 1059}, {"BE", 1060}, {"BA", 1061}, {"I", 1062}, {"J.K", 1063}, {"J.M", 1064},
    {"J.W...A", 1065}, {"J.W...E", 1066}, {"J.W...I", 1067}, {"K............R", 1068},
    {"K............L", 1069}, {"K............N", 1070}, {"K............M", 1071}, {"L", 1072},
    {"M", 1073}, {"N............B", 1074}, {"N............T", 1075}, {"R", 1076},
    {"S.L......S", 1077}, {"S.L......T....A", 1078}, {"S.L......T....G", 1079},
    {"S.L......U", 1080}, {"S.M.......B", 1081}, {"S.M.......S", 1082}, {"S.M.......U", 1083},
    {"Y", 1084},
};

// 313 Japan
constexpr RegionKey kJapan[] = {
    {"GI", 1091}, {"GU", 1092}, {"HI", 1093}, {"HO", 1094}, {"HY", 1095}, {"IB", 1096},
    {"IS", 1097}, {"AI", 1098}, {"AK", 1100}, {"AO", 1101}, {"C", 1102}, {"E", 1103},
    {"F...I", 1104}, {"F...O", 1105}, {"F...S", 1106}, {"IW", 1109}, {"K...W", 1111},
    {"K...S", 1112}, {"K...G", 1113}, {"K...I", 1114}, {"K...M", 1115}, {"K...O", 1116},
    {"M.E", 1117}, {"M.Y.G", 1118}, {"M.Y.Z", 1119}, {"N.G.N", 1120}, {"N.G.S", 1121},
    {"N.R", 1122}, {"N.I", 1123}, {"O..A", 1124}, {"O..Y", 1126}, {"O..N", 1127}, {"O..K", 1128},
    {"S..A", 1129}, {"S..T", 1130}, {"S..G", 1131}, {"S..M", 1132}, {"S..Z", 1133}, {"T..H", 1134},
    {"T..U", 1135}, {"T..Y", 1136}, {"T..T", 1137}, {"T..A", 1138}, {"W", 1139}, {"Y.....T", 1140},
    {"Y.....S", 1141}, {"Y.....C", 1142},
};

// 317 Kyrgyzstan
constexpr RegionKey kKyrgyzstan[] = {
    {"T", 1143},
};

// 324 Liberia
constexpr RegionKey kLiberia[] = {
    {"M..Y", 980}, {"B.M", 1152}, {"B.N", 1153}, {"G....B", 1154}, {"G....C", 1155},
    {"G....G", 1156}, {"G....K", 1157}, {"L", 1158}, {"M..G", 1159}, {"M..T", 1160},
    {"M..B", 1161}, {"N", 1161}, {"R", 1162}, {"S", 1163},
};

// 325 Liechtenstein (the other texts beginning with S or T follow a rule in region_flags.cpp)
constexpr RegionKey kLiechtenstein[] = {
    {"B", 1164}, {"E", 1165}, {"G", 1173}, {"M", 1174}, {"P", 1175}, {"R", 1176}, {"S..A", 1177},
    {"S..E", 1178}, {"V", 1181},
};

// 326 Lithuania
constexpr RegionKey kLithuania[] = {
    {"K", 1166}, {"P", 1167}, {"S", 1168}, {"T", 1169}, {"U", 1170}, {"V", 1171},
};

// 330 Malaysia
constexpr RegionKey kMalaysia[] = {
    {"J", 1183}, {"K.D", 1184}, {"K.L", 1185}, {"M", 1186}, {"N", 1187}, {"P...N", 1188},
    {"P...K", 1189}, {"P...I", 1190}, {"P...U", 1192}, {"S.B", 1193}, {"S.R", 1194}, {"S.L", 1195},
    {"T", 1196},
};

// 340 Mexico
constexpr RegionKey kMexico[] = {
    {"DI", 759}, {"A", 1197}, {"B...............$", 1198}, {"B..............._", 1199},
    {"CA", 1200}, {"CH.A", 1201}, {"CH.H", 1202}, {"COA", 1203}, {"COL", 1204}, {"DU", 1205},
    {"G.A", 1206}, {"G.E", 1207}, {"H", 1208}, {"J", 1209}, {"ME", 1210}, {"MI", 1211},
    {"MO", 1212}, {"NA", 1213}, {"NU", 1214}, {"O", 1215}, {"P", 1216}, {"Q.E", 1217},
    {"Q.Q", 1218}, {"SA", 1219}, {"SI", 1220}, {"SO", 1221}, {"T.B", 1222}, {"T.M", 1223},
    {"T.A", 1224}, {"V", 1225}, {"Y", 1226}, {"Z", 1227},
};

// 341 Micronesia
constexpr RegionKey kMicronesia[] = {
    {"C", 1228}, {"K", 1229}, {"P", 1230}, {"Y", 1231},
};

// 342 Moldova
constexpr RegionKey kMoldova[] = {
    {"D", 1232}, {"G", 1233},
};

// 344 Mongolia
constexpr RegionKey kMongolia[] = {
    {"B....H", 1234}, {"B....-", 1235}, {"B....N", 1236}, {"D", 1237}, {"G", 1238}, {"H", 1239},
    {"O", 1240}, {"S", 1241}, {"T", 1242},
};

// 347 Myanmar
constexpr RegionKey kMyanmar[] = {
    {"C", 1243}, {"K..H", 1244}, {"K..A", 1245}, {"K..I", 1246}, {"M", 1247}, {"R", 1248},
    {"S", 1249},
};

// 351 Nicaragua
constexpr RegionKey kNicaragua[] = {
    {"A", 1270},
};

// 355 Norway
constexpr RegionKey kNorway[] = {
    {"AK", 1251}, {"AU", 1252}, {"B", 1253}, {"F", 1254}, {"HE", 1255}, {"H-", 1256}, {"M", 1257},
    {"N...L", 1258}, {"N...T", 1259}, {"O.P", 1260}, {"O.L", 1261}, {"O.T", 1262}, {"R", 1263},
    {"S.R", 1265}, {"TE", 1266}, {"TR", 1267}, {"V...A", 1268}, {"V...O", 1269}, {"S.G", 1273},
};

// 361 Uzbekistan
constexpr RegionKey kUzbekistan[] = {
    {"K", 1275},
};

// 362 Pakistan
constexpr RegionKey kPakistan[] = {
    {"A", 1277},
};

// 363 Palau
constexpr RegionKey kPalau[] = {
    {"B", 1278}, {"IR", 1279}, {"IM", 1280}, {"K", 1281}, {"M", 1282}, {"N....A", 1283},
    {"N....S", 1284}, {"N....R", 1285}, {"N....H", 1286}, {"N...DM", 1287}, {"N...EM", 1288},
    {"N....L", 1289}, {"N....D", 1290}, {"N....N", 1291}, {"S", 1292}, {"T", 1293},
};

// 365 Panama
constexpr RegionKey kPanama[] = {
    {"CH", 1294}, {"CO", 1295}, {"H", 1296}, {"L", 1297}, {"V", 1298},
};

// 366 Papua New Guinea
constexpr RegionKey kPapuaNewGuinea[] = {
    {"B", 1299}, {"CE", 1300}, {"CH", 1301}, {"SI", 1301}, {"D", 1302}, {"E", 1303}, {"F", 1304},
    {"G", 1305}, {"H.........E", 1306}, {"H.........C", 1307}, {"H.........R", 1308},
    {"M.D", 1309}, {"M.N", 1310}, {"M.L", 1311}, {"M.R", 1312}, {"N........B.........R", 1314},
    {"N........I", 1315}, {"O", 1316}, {"P.........S", 1316}, {"P.........O", 1317}, {"SA", 1318},
    {"SE......C", 1318}, {"N........B.........C", 1351}, {"SE......R", 1354},
};

// 367 Paraguay
constexpr RegionKey kParaguay[] = {
    {"I", 1355},
};

// 368 Netherlands
constexpr RegionKey kNetherlands[] = {
    {"L", 596}, {"B", 1356}, {"D", 1357}, {"FL", 1358}, {"FR", 1359}, {"GR", 1360}, {"GU", 1361},
    {"H........M", 1362}, {"H........S", 1363}, {"O", 1364}, {"U", 1365}, {"Z", 1366},
};

// 369 Peru
constexpr RegionKey kPeru[] = {
    {"A", 756}, {"U", 1348}, {"TU", 1349}, {"TA", 1350}, {"C.J", 1367}, {"C.L", 1368}, {"H", 1369},
    {"L", 1370},
};

// 370 Philippines
constexpr RegionKey kPhilippines[] = {
    {"D....$", 1321}, {"CO......M", 1322}, {"CO......$", 1323}, {"CE", 1324}, {"CA..T", 1325},
    {"CA..N", 1326}, {"CA..Z", 1327}, {"CA..G", 1328}, {"CA..R........S", 1329},
    {"CA..R........N", 1330}, {"CA..Y", 1331}, {"BUL", 1332}, {"B.K", 1333}, {"B.H", 1334},
    {"BIL", 1335}, {"B.N", 1336}, {"B.T..G", 1337}, {"B.T..E", 1338}, {"B.T..N", 1339},
    {"B.S", 1340}, {"AU", 1341}, {"AN", 1342}, {"AL", 1343}, {"AK", 1344}, {"AG........S", 1345},
    {"AG........N", 1346}, {"AB", 1347}, {"D....D", 1470}, {"D....O", 1471}, {"I..G", 1472},
    {"I..C......N", 1473}, {"I..C......S", 1474}, {"I..I", 1475}, {"I..B", 1476}, {"K", 1477},
    {"L._", 1478}, {"L.G", 1479}, {"L.N......N", 1480}, {"L.N......S", 1481}, {"L.Y..$", 1482},
    {"L.Y..M", 1483}, {"MAG", 1484}, {"MAR", 1485}, {"MAS", 1486}, {"MIN......C", 1487},
    {"MIN......R", 1488}, {"MIS......C", 1489}, {"MIS......R", 1490}, {"MO", 1491},
    {"NE.....O", 1492}, {"NE.....P", 1493}, {"NU...E", 1494}, {"NU...V", 1495}, {"P.L", 1496},
    {"P.M", 1497}, {"P.N", 1498}, {"Q.E", 1499}, {"Q.I", 1500}, {"RI", 1501}, {"RO", 1514},
    {"SA...$", 1515}, {"SA...S", 1516}, {"SI", 1517}, {"SO", 1518}, {"SU.T", 1519}, {"SU.U", 1520},
    {"SU.I.......N", 1521}, {"SU.I.......S", 1522}, {"T.R", 1523}, {"T.W", 1524}, {"Z...A", 1525},
    {"Z...O........N", 1526}, {"Z...O........S", 1527},
};

// 372 Poland
constexpr RegionKey kPoland[] = {
    {"P..O", 1502}, {"SL", 1503}, {"SW", 1504}, {"WA", 1505}, {"WI", 1506}, {"Z", 1507},
    {"D", 1528}, {"K", 1529}, {"L..Z", 1530}, {"L..E", 1531}, {"L..U", 1532}, {"M.L", 1533},
    {"M.Z", 1534}, {"O", 1535}, {"P..K", 1536}, {"P..L", 1537},
};

// 374 Portugal
constexpr RegionKey kPortugal[] = {
    {"V", 1469}, {"A", 1508}, {"S", 1509},
};

// 378 United Kingdom
constexpr RegionKey kUnitedKingdom[] = {
    {"E", 1538}, {"I", 1539}, {"P", 1540},
};

// 379 Russia
constexpr RegionKey kRussia[] = {
    {"T..E", 1510}, {"T..O", 1512}, {"T..V", 1513}, {"AD", 1541}, {"AL", 1542}, {"B....I", 1543},
    {"B....O", 1543}, {"B....A", 1544}, {"C", 1545}, {"D", 1546}, {"IA", 1547}, {"S", 1547},
    {"IN", 1548}, {"K.B", 1549}, {"K.L", 1550}, {"K.R", 1551}, {"OU", 1552}, {"OS", 1553},
    {"MO", 1554}, {"MA", 1555}, {"K.M", 1556}, {"T..A", 1557},
};

// 381 Saint Kitts and Nevis
constexpr RegionKey kSaintKittsAndNevis[] = {
    {"N", 1558},
};

// 384 San Marino
constexpr RegionKey kSanMarino[] = {
    {"A", 1559}, {"B", 1560}, {"C", 1561}, {"D", 1562}, {"FA", 1563}, {"M", 1564}, {"SA", 1565},
    {"SE", 1566}, {"FI", 1632},
};

// 387 Solomon Islands
constexpr RegionKey kSolomonIslands[] = {
    {"G", 1567}, {"I", 1568}, {"M", 1569}, {"W", 1570},
};

// 388 El Salvador
constexpr RegionKey kElSalvador[] = {
    {"L..P", 740}, {"L..U", 1478}, {"A", 1571}, {"CA", 1572}, {"CH", 1573}, {"CU", 1574},
    {"L..L", 1575}, {"M", 1576}, {"S.....G", 1577}, {"S.....L", 1578}, {"U", 1628},
    {"S.....N", 1629}, {"S.....A", 1630}, {"S.....C", 1631},
};

// 394 Slovakia
constexpr RegionKey kSlovakia[] = {
    {"Z", 1617}, {"T.N", 1618}, {"T.E", 1620}, {"P", 1621}, {"N", 1622}, {"K", 1623}, {"BR", 1624},
    {"BA", 1625},
};

// 395 Somalia
constexpr RegionKey kSomalia[] = {
    {"S", 1616},
};

// 396 Sudan
constexpr RegionKey kSudan[] = {
    {"K", 1615},
};

// 397 Sri Lanka
constexpr RegionKey kSriLanka[] = {
    {"U", 1605}, {"SU", 1606}, {"SA", 1608}, {"O", 1609}, {"N....O", 1610}, {"N....E", 1611},
    {"C.....-", 1613}, {"C.....$", 1614},
};

// 398 Sweden
constexpr RegionKey kSweden[] = {
    {"GO", 1581}, {"V...M", 1582}, {"V...E.N", 1583}, {"V...E.B", 1584}, {"U", 1586}, {"ST", 1587},
    {"SO", 1588}, {"SK", 1589}, {"OS", 1590}, {"OR", 1591}, {"N", 1592}, {"KR", 1593},
    {"KA", 1594}, {"JO", 1595}, {"V...L", 1597}, {"JA", 1598}, {"H", 1599}, {"GA", 1602},
    {"D", 1603}, {"B", 1604}, {"V...R", 1607},
};

// 399 Switzerland
constexpr RegionKey kSwitzerland[] = {
    {"AP", 636}, {"AR", 637}, {"BA", 638}, {"F", 643}, {"GE", 644}, {"GL", 645}, {"GR", 646},
    {"J", 647}, {"L", 648}, {"N", 649}, {"S...T", 650}, {"S...F", 651}, {"S...Y", 652},
    {"S...U", 653}, {"TE", 654}, {"TH", 655}, {"UN", 656}, {"UR", 657}, {"V.L", 658}, {"V.U", 659},
    {"ZO", 660}, {"ZU", 661}, {"BE", 662},
};

// 403 Syria
constexpr RegionKey kSyria[] = {
    {"D", 1579}, {"A", 1580},
};

// 405 Taiwan
constexpr RegionKey kTaiwan[] = {
    {"C.A", 1373}, {"C.I", 1374}, {"HS", 1375}, {"HU", 1376}, {"I", 1378}, {"KA", 1379},
    {"KI", 1380}, {"L", 1381}, {"M", 1382}, {"N", 1383}, {"PE", 1384}, {"PI", 1385},
    {"T..C", 1386}, {"T..N", 1387}, {"T..P", 1388}, {"T..T", 1389}, {"T..Y", 1390}, {"Y", 1391},
};

// 406 Tanzania
constexpr RegionKey kTanzania[] = {
    {"Z", 1392},
};

// 408 Czech Republic
constexpr RegionKey kCzechRepublic[] = {
    {"J...M", 1393}, {"KA", 1395}, {"KR", 1396}, {"L", 1397}, {"M", 1398}, {"O", 1399},
    {"PA", 1400}, {"PL", 1401}, {"S", 1402}, {"U", 1403}, {"V", 1404}, {"Z", 1405},
    {"J...C", 1406},
};

// 409 Thailand
constexpr RegionKey kThailand[] = {
    {"A", 1407}, {"B", 1408}, {"C.A.H", 1409}, {"C.A._", 1410}, {"C.A.Y", 1411}, {"C.A.T", 1412},
    {"C.I....M", 1413}, {"C.I....R", 1414}, {"C.O", 1415}, {"C.U", 1416}, {"K.L", 1417},
    {"K.M", 1418}, {"K.N", 1419}, {"K.O", 1420}, {"K.A", 1421}, {"K.U", 1422}, {"L.M.A", 1423},
    {"L.M.H", 1424}, {"L.E", 1425}, {"L.P", 1426}, {"M.E", 1427}, {"M.K", 1428},
    {"N..H......O", 1429}, {"N..H......H", 1430}, {"M.H", 1431}, {"N..H......N", 1432},
    {"N..H......C", 1433}, {"N..H......A", 1434}, {"N..H......T", 1435}, {"N..$", 1436},
    {"N..A", 1437}, {"N..G.B", 1438}, {"N..G.K", 1439}, {"N..T", 1440}, {"P....M", 1441},
    {"PA...N", 1442}, {"PH...N", 1443}, {"P....H....G", 1444}, {"P....O", 1445},
    {"P....H....$", 1446}, {"P....H....I", 1447}, {"PH...I", 1448}, {"P.R..A", 1449},
    {"P....$", 1450}, {"P....T", 1451}, {"PR...I", 1452}, {"P....U", 1453}, {"R.N", 1454},
    {"R.T", 1455}, {"R.Y", 1457}, {"R.I", 1458}, {"S.K..N", 1459}, {"S....T...K", 1460},
    {"S....T...H", 1461}, {"S....T...G", 1462}, {"SA...B", 1463}, {"S.T..N", 1464},
    {"SI...K", 1465}, {"SI...B", 1466}, {"SO...K", 1467}, {"S....O", 1468}, {"P.I..A", 1700},
    {"S....A", 1701}, {"S....T...I", 1702}, {"S.R..N", 1703}, {"T..$", 1704}, {"T..N", 1705},
    {"T..T", 1706}, {"U.....T", 1707}, {"U.....A", 1708}, {"U.....H", 1709}, {"U.....D", 1710},
    {"Y.L", 1711}, {"Y.S", 1712},
};

// 417 Turkey
constexpr RegionKey kTurkey[] = {
    {"B", 1713}, {"C", 1714},
};

// 419 Ukraine
constexpr RegionKey kUkraine[] = {
    {"C.....H", 1666}, {"C.....V", 1667}, {"DN", 1668}, {"DO", 1669}, {"I", 1670}, {"K.A", 1671},
    {"K.E", 1672}, {"K.M", 1673}, {"K.R", 1674}, {"K.Y", 1675}, {"LU", 1676}, {"LV", 1677},
    {"M", 1678}, {"O", 1679}, {"P", 1680}, {"R", 1681}, {"S", 1682}, {"T", 1683}, {"VI", 1684},
    {"VO", 1685}, {"ZA", 1686}, {"ZH", 1687}, {"C.....S", 1715},
};

// 420 Uruguay
constexpr RegionKey kUruguay[] = {
    {"S.N", 862}, {"A", 1688}, {"D", 1689}, {"F...E", 1690}, {"F...I", 1691}, {"L", 1692},
    {"M", 1693}, {"P", 1694}, {"R.O", 1695}, {"R.V", 1696}, {"S.L", 1697}, {"S.R", 1698},
    {"T", 1699},
};

// 421 Vanuatu
constexpr RegionKey kVanuatu[] = {
    {"AM", 1633}, {"AO", 1634}, {"B", 1635}, {"EF", 1636}, {"EP", 1637}, {"M", 1638}, {"PA", 1639},
    {"PE", 1640}, {"SA", 1641}, {"SH", 1642}, {"T", 1643},
};

// 423 Venezuela
constexpr RegionKey kVenezuela[] = {
    {"AM", 756}, {"BO", 812}, {"S", 835}, {"AN", 1644}, {"AP", 1645}, {"AR", 1646}, {"BA", 1647},
    {"C...B", 1648}, {"C...C", 1649}, {"C...D", 1650}, {"D", 1651}, {"F", 1652}, {"G", 1653},
    {"L", 1654}, {"ME", 1655}, {"MI", 1657}, {"MO", 1658}, {"N", 1659}, {"P", 1660}, {"TA", 1661},
    {"TR", 1662}, {"V", 1663}, {"Y", 1664}, {"Z", 1665},
};

// 455 Serbia and Montenegro
constexpr RegionKey kSerbiaAndMontenegro[] = {
    {"S", 1626}, {"M", 1627},
};

// 466 North Korea
constexpr RegionKey kNorthKorea[] = {
    {"S", 845},
};

// 728 South Korea
constexpr RegionKey kSouthKorea[] = {
    {"C......O", 846}, {"C......U", 847}, {"C......A", 848}, {"C......H....B", 849},
    {"C......H....N", 850}, {"K....O", 851}, {"K....G", 852}, {"K....S...B", 853},
    {"K....S...N", 854},
};

// Binds each country code to its key list and to a fallback list. Entries stand in ascending code
// order, and no code is repeated. Only code 283 has a nonempty fallback. Its one key "MA" would
// also match MAINE and MARYLAND, which the main keys MAI and MAR already cover, so the fallback
// may only be tried after the main list finds nothing. MASSACHUSETTS has S at position 2, so it
// fails MAI and MAR and falls through to "MA" and flag 976. A flag id may occur under several
// codes, for example 705 under both 239 and 248.
constexpr RegionKeyTable kTables[] = {
    {208, kBelgium, {}},
    {210, kIreland, {}},
    {211, kItaly, {}},
    {217, kGermany, {}},
    {219, kAustralia, {}},
    {221, kChina, {}},
    {222, kCyprus, {}},
    {230, kAustria, {}},
    {231, kAzerbaijan, {}},
    {239, kArgentina, {}},
    {248, kBolivia, {}},
    {250, kBosniaAndHerzegovina, {}},
    {251, kBotswana, {}},
    {252, kBrazil, {}},
    {258, kColombia, {}},
    {261, kCanada, {}},
    {264, kChile, {}},
    {268, kCostaRica, {}},
    {270, kCroatia, {}},
    {277, kEgypt, {}},
    {278, kUnitedArabEmirates, {}},
    {279, kEcuador, {}},
    {281, kSpain, {}},
    {282, kEstonia, {}},
    {283, kUnitedStates, kUnitedStatesFallback},
    {284, kEthiopia, {}},
    {288, kFinland, {}},
    {292, kGeorgia, {}},
    {295, kGreece, {}},
    {298, kGuatemala, {}},
    {305, kHungary, {}},
    {306, kIndia, {}},
    {307, kIndonesia, {}},
    {313, kJapan, {}},
    {317, kKyrgyzstan, {}},
    {324, kLiberia, {}},
    {325, kLiechtenstein, {}},
    {326, kLithuania, {}},
    {330, kMalaysia, {}},
    {340, kMexico, {}},
    {341, kMicronesia, {}},
    {342, kMoldova, {}},
    {344, kMongolia, {}},
    {347, kMyanmar, {}},
    {351, kNicaragua, {}},
    {355, kNorway, {}},
    {361, kUzbekistan, {}},
    {362, kPakistan, {}},
    {363, kPalau, {}},
    {365, kPanama, {}},
    {366, kPapuaNewGuinea, {}},
    {367, kParaguay, {}},
    {368, kNetherlands, {}},
    {369, kPeru, {}},
    {370, kPhilippines, {}},
    {372, kPoland, {}},
    {374, kPortugal, {}},
    {378, kUnitedKingdom, {}},
    {379, kRussia, {}},
    {381, kSaintKittsAndNevis, {}},
    {384, kSanMarino, {}},
    {387, kSolomonIslands, {}},
    {388, kElSalvador, {}},
    {394, kSlovakia, {}},
    {395, kSomalia, {}},
    {396, kSudan, {}},
    {397, kSriLanka, {}},
    {398, kSweden, {}},
    {399, kSwitzerland, {}},
    {403, kSyria, {}},
    {405, kTaiwan, {}},
    {406, kTanzania, {}},
    {408, kCzechRepublic, {}},
    {409, kThailand, {}},
    {417, kTurkey, {}},
    {419, kUkraine, {}},
    {420, kUruguay, {}},
    {421, kVanuatu, {}},
    {423, kVenezuela, {}},
    {455, kSerbiaAndMontenegro, {}},
    {466, kNorthKorea, {}},
    {728, kSouthKorea, {}},
};

}  // namespace

// Returns a view of the static table, so the span stays valid for the whole run and its size is
// the number of entries above. The key arrays sit in an unnamed namespace and are reached from
// other files only through this view. The function does no matching itself. Under code 217, for
// example, SAXE ends at position 4 and so meets only "SA..$" (614), while SAXE-ANHALT has '-'
// there and meets only "SA..-" (612).
std::span<const RegionKeyTable> region_key_tables() { return kTables; }

}  // namespace quorvel::model::tables
