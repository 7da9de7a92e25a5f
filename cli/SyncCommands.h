#pragma once

// orvita-cli's server sync (sync/), for cron and scripts:
//
//   sync DIR [--dry-run] [--url URL --user NAME] [--password-file FILE]
//            [--addressbook NAME] [--calendar NAME] [--allow-deletions]
//
// Syncs the addresses of the data directory with the address book, and the
// appointments (one-off and periodic) with the calendar, found from URL
// (the server's root will do: discovery finds the collections). With
// exactly one of a kind it is used; else --addressbook and --calendar choose
// by display name or path; with none, one is created. It takes the data
// directory's lock as the other writing commands do. More deletions than
// the sync asks about are made only with --allow-deletions; without it they
// are held and reported. The password is read from the file's first line
// and never printed. Without --url the settings of the program (section
// "ABGLEICH" of ORVITA.INI) name server, user and collections, and the
// password comes from the desktop's secret store.

#include "cli/Commands.h"

namespace orvita::cli {

const ExtraCommands& SyncCommands();

} // namespace orvita::cli
