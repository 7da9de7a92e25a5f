#pragma once

// The menu items "vCard-Export…" (Command::VCardExport) and "vCard-Import…"
// (Command::VCardImport) over exchange/core's vCard passes.
//
// Export: with marked addresses present the user is asked whether only
// those go out; a save-file dialog names the file (".vcf" added to a name
// without extension); vCard 4.0. Import: the backup warning of the dBASE
// import, an open-file dialog, the progress window, then "Import beendet!"
// with the counts and the skipped cards; the address windows reread.

namespace orvita {

class MainFrame;

void RegisterVCardCommands(MainFrame& frame);

} // namespace orvita
