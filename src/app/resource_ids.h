#pragma once
// The per-language resource sets: which menu, tool bar and dialog template each language uses.
// Dialogs, tool bars and the main menu take their id from here, never a literal (the one
// exception is the fixed About box, template 100).

namespace quorvel::app {

/// Resource ids of one interface language. Ids are per resource kind, so one number may name a
/// menu, a tool bar and a dialog at once.
struct ResourceIds {
    int idr_main;         ///< main menu, accelerators and presentation tool bar
    int idr_file_bar;
    int idr_display_bar;
    int idr_format_bar;
    int idd_about;
    int idd_aideopen;
    int idd_cadre;
    int idd_casevide;
    int idd_choixfiltre;
    int idd_degrade;
    int idd_epaisseur;
    int idd_evenement;
    int idd_filtre;
    int idd_formatdate;
    int idd_gedcom2;
    int idd_help;
    int idd_imagec;
    int idd_implexe;
    int idd_indi_pers;
    int idd_interval;
    int idd_lh;
    int idd_m_generation;
    int idd_mise_a_jour;
    int idd_misenpage;
    int idd_motif;
    int idd_nom_prenom;
    int idd_proprect;
    int idd_religion;
    int idd_textef;
    int idd_texture;
    int idd_titre;
};

/// The resource set of `langue` (1 English, 2 Italian, 3 Spanish, anything else French).
const ResourceIds& resource_ids_for(int langue);

/// The resource set of the running program, chosen once at start (French until then).
const ResourceIds& resource_ids();

/// Chooses the running program's resource set; called by the application at start.
void select_resource_ids(int langue);

}  // namespace quorvel::app
