#pragma once

// Every command number of the program: menu items, bar buttons and the
// internal commands windows send each other. The numbers are the program's
// own and stay as they are (string-table hints and bar pictures are keyed by
// them).

namespace orvita::Command {

// Record commands: carried out by the active child window.
inline constexpr int New = 561;
inline constexpr int Show = 576;
inline constexpr int Copy = 694;
inline constexpr int Save = 564;
inline constexpr int Delete = 562;
inline constexpr int First = 557;
inline constexpr int Previous = 558;
inline constexpr int Next = 559;
inline constexpr int Last = 560;
inline constexpr int Envelope = 713;
inline constexpr int SortOrder = 612;
inline constexpr int NewCategory = 569;
inline constexpr int Dial = 566;
inline constexpr int TextSearch = 722;
inline constexpr int GoToCurrent = 597; // top bar only
inline constexpr int Print = 587;       // top bar only; hint set by the active window

// Sort buttons of the side bar; only the address list acts on them.
inline constexpr int SortByName1 = 695;
inline constexpr int SortByName2 = 696;
inline constexpr int SortByPostcode = 697;
inline constexpr int SortByTown = 698;
inline constexpr int SortByPhone = 699;

// Window commands.
inline constexpr int OpenAddressWindow = 402;
inline constexpr int OpenAddressList = 403;
inline constexpr int OpenAppointmentWindow = 591;
inline constexpr int OpenNotesWindow = 688;
inline constexpr int About = 301;

// Data commands and frame actions.
inline constexpr int SelectPrinter = 585;
inline constexpr int SetupPrinter = 586;
inline constexpr int Exit = 24340;
inline constexpr int PrintAddressList = 720;
inline constexpr int Query = 684;
inline constexpr int ClearQuery = 691;
inline constexpr int MailMerge = 690;
inline constexpr int FieldLabels = 685;
inline constexpr int Salutations = 677;
inline constexpr int ClipboardFields = 693;
inline constexpr int DuplicateCheck = 717;
inline constexpr int ListSetup = 718;
inline constexpr int NewPeriodic = 724;
inline constexpr int EditPeriodic = 725;
inline constexpr int WarnBeforeDelete = 726;
inline constexpr int PrintAppointments = 727;
inline constexpr int ICalendarExport = 742;
inline constexpr int ICalendarImport = 743;
inline constexpr int ScreenOptions = 203;
inline constexpr int ModemOptions = 712;
inline constexpr int FooterText = 703;
inline constexpr int DataDirectory = 689;
inline constexpr int Import = 681;
// vCard export and import: commands of our own, beside mail merge and import.
inline constexpr int VCardExport = 744;
inline constexpr int VCardImport = 745;
// The server sync: its settings dialog and a sync now.
inline constexpr int SyncSettings = 746;
inline constexpr int SyncNow = 747;
// The search field of the address list: the list comes to the front with
// the field focused (Ctrl+F).
inline constexpr int SearchField = 748;
// Envelopes and address labels for every marked address, in one printout.
inline constexpr int EnvelopesForMarked = 760;
inline constexpr int PrintLabels = 761;
inline constexpr int PackTables = 700;
inline constexpr int Maximize = 601;
inline constexpr int Tile = 24336;
inline constexpr int Cascade = 24337;
inline constexpr int ArrangeIcons = 24335;
inline constexpr int CloseAll = 24338; // hint only; no menu item uses it
inline constexpr int FullScreenMode = 607;
inline constexpr int Help = 704;
inline constexpr int OpenDialDialog = 588;

// The "&Bankverbindung" button of the address entry form.
inline constexpr int BankDetails = 680;

// Internal commands the address windows send through the frame.
inline constexpr int RefreshCategories = 705;
inline constexpr int RereadRecords = 711;
// An address number handed to the dial dialog, which fills in that
// address's names and first telephone number.
inline constexpr int HandOverAddress = 567;
// A name and a telephone number as a window shows them (name 1, name 2,
// number), handed to the dial dialog.
inline constexpr int HandOverPhoneNumber = 568;

// Undo (Ctrl+Z): the last delete or save of an address taken back;
// DeletedAddresses: the list of deleted addresses, to restore chosen ones.
// Frame commands the address book handles.
inline constexpr int Undo = 749;
inline constexpr int DeletedAddresses = 750;

// "Neu" with Shift (Ctrl+Shift+N): a new address with the plain defaults,
// nothing taken over from the last one saved. A record command.
inline constexpr int NewWithDefaults = 4090;

// Message to the frame: the bar settings have changed.
inline constexpr int BarSettingsChanged = 2025;

// Internal commands of the appointment window: its calendar reports a
// change of day, its list a change of selection (code 1) or a right click
// on the highlighted row (code 517, open the linked document).
inline constexpr int CalendarChanged = 68;
inline constexpr int ListNotice = 69;
inline constexpr int SelectionChangedCode = 1;
inline constexpr int OpenDocumentCode = 517;

// The read-only date display of the top bar.
inline constexpr int DateDisplay = 723;

// Window-list entries of the "&Fenster" menu.
inline constexpr int FirstWindowListEntry = 3840;
inline constexpr int LastWindowListEntry = 3850;

} // namespace orvita::Command
