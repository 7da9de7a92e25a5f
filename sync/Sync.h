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

// Runs "Jetzt abgleichen" (the menu's and the bar's command).
void SyncNow(MainFrame& frame, const SyncHooks& hooks);

// Asks for the password when the secret store has none (tests answer it).
using PasswordPrompt = std::function<std::optional<QString>(QWidget* owner, const QString& user)>;
void SetPasswordPrompt(PasswordPrompt prompt);

} // namespace orvita
