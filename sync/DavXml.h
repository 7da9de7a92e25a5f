#pragma once

// The WebDAV XML the sync speaks (RFC 4918, CardDAV RFC 6352, CalDAV RFC
// 4791, collection sync RFC 6578): request bodies and the multistatus reply
// read into plain values. Only what the sync uses is read; everything else
// in a reply is passed over.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvita {

enum class CollectionKind { Addresses, Calendar };

struct DavEntry {
    QString href;       // as the server wrote it (percent-encoded path)
    int status = 0;     // the response's own status (404 for a deleted item in a sync reply), 0 when absent
    bool found = false; // at least one property came with a 2xx status
    QByteArray etag;    // with its quotes, as sent
    QString displayName;
    bool collection = false, addressBook = false, calendar = false;
    bool syncCollection = false; // supported-report-set names sync-collection
    QByteArray ctag, syncToken;
    QByteArray data;       // address-data / calendar-data
    QStringList principal; // current-user-principal
    QStringList addressHomeSet, calendarHomeSet;
    QStringList componentSet; // supported-calendar-component-set (VEVENT, VTODO, ...)
    // supported-address-data: the vCard versions an address book takes
    // ("3.0", "4.0"); empty when it does not say.
    QStringList addressDataVersions;
};

struct DavMultistatus {
    bool ok = false; // the body was a multistatus
    std::vector<DavEntry> entries;
    QByteArray syncToken; // of a sync-collection reply
};

DavMultistatus ParseMultistatus(const QByteArray& body);

// A PROPFIND asking for the properties discovery and listing use.
QByteArray PropfindBody();
// A PROPFIND for the ETags alone (listing a collection without sync-collection).
QByteArray PropfindEtagsBody();
// sync-collection with the token ("" for the first, full listing), asking for ETags.
QByteArray SyncCollectionBody(const QByteArray& token);
// addressbook-multiget / calendar-multiget of the hrefs, asking for ETag and data.
QByteArray MultigetBody(CollectionKind kind, const QStringList& hrefs);
// An extended MKCOL creating an address book or calendar with that display name.
QByteArray MakeCollectionBody(CollectionKind kind, const QString& displayName);
// Whether a reply body names the precondition valid-sync-token.
bool NamesInvalidSyncToken(const QByteArray& body);

} // namespace orvita
