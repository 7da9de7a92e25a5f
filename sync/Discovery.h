#pragma once

// Finding the user's address books and calendars from a URL, as CardDAV and
// CalDAV clients do (RFC 6764, 6352, 4791): the URL itself when it is a
// collection; else its current-user-principal, or that of
// /.well-known/carddav and /.well-known/caldav; the principal's home sets;
// the collections in them.

#include "sync/DavClient.h"
#include "sync/DavXml.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace orvita {

struct DavCollection {
    QUrl url; // with its closing '/'
    QString displayName;
    CollectionKind kind = CollectionKind::Addresses;
    bool syncCollection = false;
    // The address book takes vCard 3.0 and not 4.0 (its supported-address-data
    // says so); one that does not say takes 4.0, as servers do.
    bool vcard3Only = false;
};

// Whether the versions an address book names leave out vCard 4.0.
bool TakesOnlyVCard3(const QStringList& addressDataVersions);

struct Discovery {
    bool ok = false;
    DavFailure failure = DavFailure::None;
    QString problem;                // German, when not ok
    QString certificateFingerprint; // of a certificate not trusted (DavFailure::Certificate)
    QUrl addressHome, calendarHome;
    std::vector<DavCollection> addressBooks, calendars;
};

Discovery Discover(DavClient& client, const QUrl& start);

// The collection named by display name or path (its last segment or the
// whole path), or the only one when name is empty and there is one; nullptr
// when none or several fit.
const DavCollection* ChooseCollection(const std::vector<DavCollection>& collections, const QString& name);

// Creates a collection "ORVITA" in the home set; the new collection, or
// ok false with the problem.
struct Created {
    bool ok = false;
    QString problem;
    DavCollection collection;
};
Created CreateCollection(DavClient& client, const QUrl& home, CollectionKind kind);

// Whether the collection at url is there and of that kind, with what the
// sync needs to know of it (sync-collection).
struct Probed {
    bool ok = false;
    DavFailure failure = DavFailure::None;
    QString problem;
    QString certificateFingerprint; // as in Discovery
};
Probed ProbeCollection(DavClient& client, const QUrl& url, CollectionKind kind, DavCollection& collection);

// The German words for a failed request.
QString FailureText(const DavReply& reply);

} // namespace orvita
