#pragma once

// What the server sync brings to the frame: "Abgleich…" (the settings
// dialog) and "Jetzt abgleichen" (a sync of the chosen address book and
// calendar with a progress window that can be cancelled, then a summary).
//
// The sync knows the local data only through the stores the program hands
// it (the vCard and iCalendar mappings live in other features); before and
// after run what the windows need around a sync (notes committed, lists
// reread).

#include "database/SyncStore.h"
#include "sync/DavXml.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace orvita {

class MainFrame;

struct SyncHooks {
    std::function<std::unique_ptr<SyncStore>(CollectionKind)> store;
    std::function<void()> before, after;
};

void RegisterSync(MainFrame& frame, SyncHooks hooks);

// When a sync runs. Asked ("Jetzt abgleichen", menu or bar): settings that
// are not complete open the dialog, and the summary is always shown. At
// start and at exit (when "BEIMSTART" / "BEIMBEENDEN" say so) nothing is
// asked for settings that are not complete, and the summary is shown only
// when something needs the user (a failure, a conflict, deletions held).
// At exit the whole sync is bounded by ExitSyncLimit and can be cancelled;
// a failure is told and the program still ends.
enum class SyncOccasion { Asked, AtStart, AtExit };
inline constexpr std::chrono::seconds ExitSyncLimit{60};

void SyncNow(MainFrame& frame, const SyncHooks& hooks, SyncOccasion occasion = SyncOccasion::Asked);

// Asks for the password when the secret store has none (tests answer it).
using PasswordPrompt = std::function<std::optional<QString>(QWidget* owner, const QString& user)>;
void SetPasswordPrompt(PasswordPrompt prompt);

} // namespace orvita
