#include "app/text_dialog_commands.h"

#include <QFile>

#include <cstdio>
#include <string>

#include "app/command_actions.h"
#include "app/dialogs/dialog_support.h"
#include "app/dialogs/formatdate.h"
#include "app/dialogs/gedcom2.h"
#include "app/dialogs/textef.h"
#include "app/dialogs/titre.h"
#include "app/quorvel_view.h"
#include "model/chart_state.h"
#include "model/gedcom_reader.h"
#include "model/settings.h"
#include "model/view_commands.h"
#include "platform/language.h"

namespace quorvel::app {

namespace {

constexpr int kCmdPlaceFormat = 32883;
constexpr int kCmdTitle = 32889;
constexpr int kCmdSymbols = 32898;
constexpr int kCmdDateFormat = 32912;

int run_text_dialog(QDialog& dialog, const DialogRun& run) { return run ? run(dialog) : run_dialog(dialog); }

void write(model::ChartState& state, const char* name) { model::write_setting(state, name); }

}  // namespace

void on_place_format(CQuorvelView& view, const DialogRun& run) {
    model::ChartState& state = view.state();
    int* roles[gedcom2::kParts] = {&state.t0, &state.t1, &state.t2, &state.t3, &state.t4};
    gedcom2 dialog(platform::LANGUE, &view);
    // The whole path of the first recent file: cut, it would name another file or none.
    dialog.file_name = QString::fromStdU16String(view.recent_files().entry(0));
    // The open file's code page is known; any other file (or one listed before anything was
    // read) says its own in its header.
    const std::string path = QFile::encodeName(dialog.file_name).toStdString();
    dialog.code_page = path == state.gedcom_path ? state.code_page : model::file_code_page(path);
    for (int k = 0; k < gedcom2::kParts; ++k) dialog.t[static_cast<std::size_t>(k)] = *roles[k];
    dialog.setup();
    if (run_text_dialog(dialog, run) != QDialog::Accepted) return;
    for (int k = 0; k < gedcom2::kParts; ++k) *roles[k] = dialog.t[static_cast<std::size_t>(k)];
    for (const char* name : {"m_gedcom.t0", "m_gedcom.t1", "m_gedcom.t2", "m_gedcom.t3", "m_gedcom.t4"})
        write(state, name);

    // The places are split while the file is read: without the snapshot the rebuild reads the
    // file again. Before the first file there is nothing to redraw.
    if (state.cache_file == nullptr) return;
    std::fclose(state.cache_file);  // a temporary file: closing it removes it
    state.cache_file = nullptr;
    if (state.asc_count == 0 && state.desc_count == 0) return;
    const platform::WaitCursor wait(view);
    model::carry_out(state, {model::Followup::rebuild, model::chart_root_person(state)});
}

void on_title(CQuorvelView& view, const DialogRun& run) {
    model::ChartState& state = view.state();
    titre dialog(platform::LANGUE, state, &view);
    dialog.text = QString::fromStdU16String(state.titre);
    dialog.p_titre = state.p_titre;
    dialog.d_titre = state.d_titre;
    dialog.show_members();
    if (run_text_dialog(dialog, run) != QDialog::Accepted) {
        // A font chosen in the dialog stays: show it.
        if (dialog.font_changed) view.invalidate();
        return;
    }
    state.p_titre = dialog.p_titre;
    state.d_titre = dialog.d_titre;
    state.titre = dialog.text.toStdU16String();
    write(state, "titre");
    write(state, "p_titre");
    write(state, "d_titre");
    view.invalidate();
}

void on_symbols(CQuorvelView& view, const DialogRun& run) {
    model::ChartState& state = view.state();
    char16_t* signs[3] = {&state.format_signe_naissance, &state.format_signe_dece, &state.format_signe_mariage};
    textef dialog(platform::LANGUE, &view);
    for (std::size_t i = 0; i < 3; ++i) dialog.low[i] = *signs[i] & 0xFFu;
    dialog.page = static_cast<std::uint32_t>(state.format_signe_mariage) >> 8;
    dialog.show_members();
    if (run_text_dialog(dialog, run) != QDialog::Accepted) return;
    // All three signs move to the page shown, also those not stepped.
    for (std::size_t i = 0; i < 3; ++i) *signs[i] = static_cast<char16_t>((dialog.page << 8) | (dialog.low[i] & 0xFFu));
    write(state, "format_signe_naissance");
    write(state, "format_signe_dece");
    write(state, "format_signe_mariage");
    view.invalidate();
}

void on_date_format(CQuorvelView& view, const DialogRun& run) {
    model::ChartState& state = view.state();
    formatdate dialog(platform::LANGUE, &view);
    dialog.typeformat = state.typeformat;
    dialog.langue = state.langue;
    dialog.setup();
    if (run_text_dialog(dialog, run) != QDialog::Accepted) return;
    state.typeformat = dialog.typeformat;
    state.langue = dialog.langue;
    write(state, "typeformat");
    write(state, "langue");
    view.invalidate();
}

void register_text_dialog_commands(CommandActions& commands, CQuorvelView& view) {
    commands.set_handler(kCmdPlaceFormat, [&view](int) { on_place_format(view); });
    commands.set_handler(kCmdTitle, [&view](int) { on_title(view); });
    commands.set_handler(kCmdSymbols, [&view](int) { on_symbols(view); });
    commands.set_handler(kCmdDateFormat, [&view](int) { on_date_format(view); });
}

}  // namespace quorvel::app
