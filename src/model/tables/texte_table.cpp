// The interface text table: key, French, English, Italian. Filter texts are label/pattern pairs,
// each ended by a NUL, the list by a second one (the literal's own terminator).
#include "model/tables/texte_table.h"

namespace quorvel::model::tables {

// Returned by texte() for a French lookup when the key is not in the table or its French pointer
// is null, as it is for key 34.
const char16_t* const kMissingTextFrench = u"texte : absent";
// The English counterpart, for the same two cases when the language is English.
const char16_t* const kMissingTextEnglish = u"texte : missing";
// The Italian counterpart, returned for key 34 among others.
const char16_t* const kMissingTextItalian = u"testo: mancano";

// Keys rise but leave gaps: 13, 15 to 21, 25 to 28, 38, 46 and 48 to 75. texte() scans with
// find_if, so a gap key gives the missing text, row order does not affect finding, and a repeated
// key would only ever show its first row. Keys 37, 85, 86 and 87 are the constants named in
// texte.h. Their placeholders must keep matching what callers pass: %s for the file in 85 and 86,
// %d for the person count in 87. In rows 10, 23, 43, 44 and 45, every added label or pattern needs
// its own \0, or the pairs fall out of step.
const TextEntry kTextTable[] = {
    {1, u"https://quorvel.example/aide.html", u"https://quorvel.example/help.html",
     u"https://quorvel.example/aide.html"},
    {2, u"Affichage", u"Display", u"Visualizzazione"},
    {3, u"Présentation", u"Layout", u"Presentazione"},
    {4, u"Format", u"Format", u"Formato"},
    {5, u"Fichier", u"File", u"File"},
    {6, u"Généalogie", u"Genealogy", u"Genealogia"},
    {7, u"Lignes lues Nom : ", u"Read lines Name : ", u"Linee di leggere il nome : "},
    {8, u"Lignes lues Mariage : ", u"Read lines Wedding : ", u"Linee Matrimonio leggere : "},
    {9, u"Format inconnu de fichier", u"Unknown file format", u"Formato di file sconosciuto"},
    {10,
     u"Fichiers BMP *.bmp\0*.bmp\0Fichiers PNG *.png\0*.png\0Fichiers TARGA *.tga\0*.tga\0"
     u"Fichiers PCX *.pcx\0*.pcx\0fichiers JPEG *.jpg\0*.jpg\0Fichiers TIFF *.tif\0*.tif\0"
     u"Tous les fichiers *.*\0*.*\0",
     u"BMP files *.bmp\0*.bmp\0PNG files *.png\0*.png\0TARGA files *.tga\0*.tga\0"
     u"PCX files *.pcx\0*.pcx\0JPEG files *.jpg\0*.jpg\0TIFF files *.tif\0*.tif\0"
     u"All files *.*\0*.*\0",
     u"File BMP *.bmp\0*.bmp\0File PNG *.png\0*.png\0File TARGA *.tga\0*.tga\0"
     u"File PCX *.pcx\0*.pcx\0File JPEG *.jpg\0*.jpg\0File TIFF *.tif\0*.tif\0"
     u"Tutti i file *.*\0*.*\0"},
    {11, u"Ouvrir fichier image", u"Open picture file", u"Apri file immagine"},
    {12, u"Sauver fichier image", u"Save picture file", u"Salva file immagine"},
    {14,
     u"Optimisation taille des fichiers\nFormat JPG : pour les représentations avec des images\n"
     u"Format PNG : pour les représentations avec des couleurs unis",
     u"Optimisation taille des fichiers\nFormat JPG : pour les représentations avec des images\n"
     u"Format PNG : pour les représentations avec des couleurs unis",
     u"Ottimizzazione dimensione dei file\nFormato JPG : per le rappresentazioni con immagini\n"
     u"Formato PNG : per le rappresentazioni con colori uniti"},
    {22, u"Ouvrir fichier généalogie", u"Open genealogy file", u"Apri file genealogia"},
    {23, u"Fichier Gedcom *.ged\0*.ged\0", u"Gedcom file *.ged\0*.ged\0", u"File Gedcom *.ged\0*.ged\0"},
    {24, u"Généalogie : ", u"Genealogy : ", u"Genealogia : "},
    {29, u"Anomalie dans les ancêtres de %s %s né(e) en %d", u"Anomaly in ancestors de %s %s born in %d",
     u"Anomalia negli antenati di %s %s nato a %d"},
    {30, u"chargement liste", u"loading list", u"caricamento lista"},
    {31, u"Calcul de l'arbre", u"Computing the tree", u"Calcolo dell'albero"},
    {32, u"Prise en compte de %d personnes uniquement", u"Only %d persons taken into account",
     u"Solo %d persone prese in considerazione"},
    {33, u"Fichier GEDCOM limité à %d enfants par personne : %d",
     u"GEDCOM file limited to %d children per person : %d", u"File GEDCOM limitato a %d figli per persona : %d"},
    {34, nullptr, u"Error open file", nullptr},
    {35, u"Lignes lues : %d\n", u"Read lines : %d\n", u"Linee lette : %d\n"},
    {36, u"Fichier GEDCOM limité à %d personnes par la mémoire\n",
     u"GEDCOM file limited to %d personnes with memory\n", u"GEDCOM è stato limitato a %d persone dalla memoria\n"},
    {37, u"Pour l'aide, appuyer sur F1", u"For help, press F1", u"Per ulteriori informazioni, premere F1"},
    {39, u"Fiche", u"Card", u"Scheda"},
    {40, u"Masculin", u"Male", u"Maschio"},
    {41, u"Féminin", u"Female", u"Donne"},
    {42, u"Sauver fichier image", u"Save picture file", u"Salva file immagine"},
    {43, u"Fichier BMP *.bmp\0*.bmp\0", u"BMP file *.bmp\0*.bmp\0", u"File BMP *.bmp\0*.bmp\0"},
    {44,
     u"Fichier BMP *.bmp\0*.bmp\0Fichier JPEG *.jpg\0*.jpg\0Fichier TIFF *.tif\0*.tif\0"
     u"Fichier PNG *.png\0*.png\0",
     u"BMP file *.bmp\0*.bmp\0JPEG file *.jpg\0*.jpg\0TIFF file *.tif\0*.tif\0PNG file *.png\0*.png\0",
     u"File BMP *.bmp\0*.bmp\0File JPEG *.jpg\0*.jpg\0File TIFF *.tif\0*.tif\0File PNG *.png\0*.png\0"},
    {45, u"Fichier BMP *.bmp\0*.bmp\0Fichier JPEG *.jpg\0*.jpg\0Fichier PNG *.png\0*.png\0",
     u"BMP file *.bmp\0*.bmp\0JPEG file *.jpg\0*.jpg\0PNG file *.png\0*.png\0",
     u"File BMP *.bmp\0*.bmp\0File JPEG *.jpg\0*.jpg\0File PNG *.png\0*.png\0"},
    {47, u"Motifs et textures", u"Patterns and textures", u"Motivi e trame"},
    {76, u"Commune", u"Town", u"Comune"},
    {77, u"Code postal", u"Postal code", u"CAP"},
    {78, u"Département", u"Department", u"Dipartimento"},
    {79, u"Région", u"District", u"Regione"},
    {80, u"Pays", u"Country", u"Paese"},
    {81, u"Généanet", u"Geneanet", u"Geneanet"},
    {82, u"Ignoré", u"Unknown", u"Ignorato"},
    {83, u"Une nouvelle version est disponible sur le site quorvel.example",
     u"A new version is available on the site quorvel.example",
     u"Una nuova versione è disponibile sul sito quorvel.example"},
    {84, u"Vous disposez de la dernière version", u"You have the latest version", u"Hai l'ultima versione"},
    {85, u"Aucune personne n'a été trouvée dans le fichier %s", u"No individual was found in the file %s",
     u"Nessuna persona trovata nel file %s"},
    {86,
     u"Aucune personne n'a été trouvée dans le fichier %s : il est enregistré en UTF-16. "
     u"Enregistrez-le en UTF-8 ou en ANSI.",
     u"No individual was found in the file %s: it is saved as UTF-16. Save it as UTF-8 or ANSI.",
     u"Nessuna persona trovata nel file %s: è salvato in UTF-16. Salvarlo in UTF-8 o ANSI."},
    {87, u"Mémoire insuffisante pour dessiner l'arbre de %d personnes",
     u"Not enough memory to draw the chart of %d persons",
     u"Memoria insufficiente per disegnare l'albero di %d persone"},
};

// Computed here, where the array's bound is known. The header declares the array without a bound,
// so other files cannot take its sizeof and must use this count, which is 45 for the rows shown.
const std::size_t kTextTableSize = sizeof(kTextTable) / sizeof(kTextTable[0]);

}  // namespace quorvel::model::tables
