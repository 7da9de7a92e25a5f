/*
 * Walks from one start URL to the address books and calendars behind it, and probes or creates
 * single collections. Discover sends its PROPFINDs in turn: the start URL, the principal that it
 * or a well-known address names, then the principal's home sets, with collectionsIn gathering what
 * the listings show. An href is resolved against the url its own reply carries, not the one asked
 * for. Failures come back as values, with FailureText supplying the words.
 */
#include "sync/Discovery.h"

#include <QUuid>

namespace orvita {

namespace {

DavReply propfind(DavClient& client, const QUrl& url, int depth) {
    return client.Send("PROPFIND", url, PropfindBody(), {{"Depth", QByteArray::number(depth)}});
}

// One spelling for collection URLs, so that comparing them finds duplicates and a relative name
// resolves below the collection: /dav/home becomes /dav/home/.
QUrl withSlash(QUrl url) {
    if (!url.path().endsWith('/'))
        url.setPath(url.path() + '/');
    return url;
}

// Adds to what found already holds: the start URL can itself be a collection that turns up again
// in a home listing, so an equal url is added once. An entry marked as both kinds counts as an
// address book.
void collectionsIn(const DavMultistatus& listing, const QUrl& base, Discovery& found) {
    for (const DavEntry& entry : listing.entries) {
        if (!entry.addressBook && !entry.calendar)
            continue;
        DavCollection collection;
        collection.url = withSlash(base.resolved(QUrl(entry.href)));
        collection.displayName = entry.displayName;
        collection.syncCollection = entry.syncCollection;
        collection.vcard3Only = TakesOnlyVCard3(entry.addressDataVersions);
        if (entry.addressBook) {
            collection.kind = CollectionKind::Addresses;
            bool known = false;
            for (const DavCollection& c : found.addressBooks)
                known |= c.url == collection.url;
            if (!known)
                found.addressBooks.push_back(collection);
        } else if (entry.componentSet.isEmpty() || entry.componentSet.contains(QStringLiteral("VEVENT"))) {
            // A calendar that names only VTODO does not get here; one that names no components at
            // all is taken to hold events.
            collection.kind = CollectionKind::Calendar;
            bool known = false;
            for (const DavCollection& c : found.calendars)
                known |= c.url == collection.url;
            if (!known)
                found.calendars.push_back(collection);
        }
    }
}

} // namespace

// {"3.0"} gives true; {"3.0", "4.0"} and an empty list give false.
bool TakesOnlyVCard3(const QStringList& versions) {
    return versions.contains(QStringLiteral("3.0")) && !versions.contains(QStringLiteral("4.0"));
}

QString FailureText(const DavReply& reply) {
    switch (reply.failure) {
    case DavFailure::AuthenticationFailed: return QStringLiteral("Benutzername oder Kennwort falsch");
    case DavFailure::Certificate:
        return QStringLiteral("dem Zertifikat des Servers wird nicht vertraut (Fingerabdruck %1)")
            .arg(reply.certificateFingerprint);
    case DavFailure::Cancelled: return QStringLiteral("abgebrochen");
    case DavFailure::TimedOut: return QStringLiteral("die Zeit f\u00fcr den Abgleich ist abgelaufen");
    case DavFailure::Redirect: return QStringLiteral("Weiterleitung auf einen anderen Server abgelehnt");
    case DavFailure::Network: return QStringLiteral("keine Verbindung zum Server (%1)").arg(reply.error);
    case DavFailure::None: break;
    }
    // Reached with DavFailure::None: an answer did come, so its HTTP status is the message.
    return QStringLiteral("der Server antwortet mit %1").arg(reply.status);
}

Discovery Discover(DavClient& client, const QUrl& start) {
    Discovery found;
    auto fail = [&](const DavReply& reply) {
        found.failure = reply.failure;
        found.certificateFingerprint = reply.certificateFingerprint;
        found.problem = FailureText(reply);
        return found;
    };
    DavReply first = propfind(client, start, 0);
    if (first.failure != DavFailure::None)
        return fail(first);
    QStringList principal;
    // Another status is not a failure yet: the well-known addresses are still tried, and
    // first.status is used for the closing message.
    if (first.status == 207) {
        const DavMultistatus reply = ParseMultistatus(first.body);
        collectionsIn(reply, first.url, found);
        for (const DavEntry& entry : reply.entries)
            if (!entry.principal.isEmpty())
                principal = entry.principal;
    }
    QUrl principalUrl;
    if (!principal.isEmpty()) {
        principalUrl = first.url.resolved(QUrl(principal.front()));
    } else {
        // The leading slash replaces the whole path of start. Both addresses are asked, but the
        // first principal found is kept. Only a refused login or a cancel ends the search; other
        // misses move on.
        for (const char* wellKnown : {"/.well-known/carddav", "/.well-known/caldav"}) {
            const DavReply reply = propfind(client, start.resolved(QUrl(QLatin1String(wellKnown))), 0);
            if (reply.failure == DavFailure::AuthenticationFailed || reply.failure == DavFailure::Cancelled)
                return fail(reply);
            if (reply.status != 207)
                continue;
            for (const DavEntry& entry : ParseMultistatus(reply.body).entries)
                if (!entry.principal.isEmpty() && principalUrl.isEmpty())
                    principalUrl = reply.url.resolved(QUrl(entry.principal.front()));
        }
    }
    if (!principalUrl.isEmpty()) {
        const DavReply reply = propfind(client, principalUrl, 0);
        if (reply.failure != DavFailure::None)
            return fail(reply);
        for (const DavEntry& entry : ParseMultistatus(reply.body).entries) {
            if (!entry.addressHomeSet.isEmpty())
                found.addressHome = withSlash(reply.url.resolved(QUrl(entry.addressHomeSet.front())));
            if (!entry.calendarHomeSet.isEmpty())
                found.calendarHome = withSlash(reply.url.resolved(QUrl(entry.calendarHomeSet.front())));
        }
    }
    // When both home sets are the same URL, it is listed once.
    QList<QUrl> homes;
    for (const QUrl& home : {found.addressHome, found.calendarHome})
        if (!home.isEmpty() && !homes.contains(home))
            homes << home;
    for (const QUrl& home : homes) {
        const DavReply listing = propfind(client, home, 1);
        if (listing.failure != DavFailure::None)
            return fail(listing);
        if (listing.status == 207)
            collectionsIn(ParseMultistatus(listing.body), listing.url, found);
    }
    // A home set alone is enough for ok, so callers must expect empty lists even then.
    if (found.addressHome.isEmpty() && found.calendarHome.isEmpty() && found.addressBooks.empty() &&
        found.calendars.empty()) {
        // A 403 or 500 is told by its number; a 404 only means nothing is there and gets the
        // general sentence.
        found.problem = first.status >= 400 && first.status != 404
                            ? FailureText(first)
                            : QStringLiteral("unter dieser Adresse ist kein Adressbuch- oder Kalenderserver zu finden");
        return found;
    }
    found.ok = true;
    return found;
}

// The pointer leads into collections and holds only while that vector lives unchanged. With the
// path /dav/family/ the names "family", "/dav/family" and "/dav/family/" all fit, as does the
// display name. A collection that fits in several ways counts once; two that fit give nullptr, so
// an ambiguous name never picks one at random.
const DavCollection* ChooseCollection(const std::vector<DavCollection>& collections, const QString& name) {
    if (name.isEmpty())
        return collections.size() == 1 ? &collections.front() : nullptr;
    const DavCollection* chosen = nullptr;
    int matches = 0;
    for (const DavCollection& c : collections) {
        const QString path = c.url.path();
        const QString last = path.section('/', -2, -2);
        if (c.displayName == name || path == name || last == name || path == name + '/') {
            chosen = &c;
            ++matches;
        }
    }
    return matches == 1 ? chosen : nullptr;
}

// Writes collection only on success. The failure and fingerprint are handed on so that the caller
// can ask about the certificate and probe again.
Probed ProbeCollection(DavClient& client, const QUrl& url, CollectionKind kind, DavCollection& collection) {
    Probed probed;
    const DavReply reply = propfind(client, url, 0);
    if (reply.status != 207) {
        probed.failure = reply.failure;
        probed.certificateFingerprint = reply.certificateFingerprint;
        probed.problem =
            reply.status == 404 ? QStringLiteral("die Sammlung gibt es auf dem Server nicht mehr") : FailureText(reply);
        return probed;
    }
    for (const DavEntry& entry : ParseMultistatus(reply.body).entries) {
        if (!(kind == CollectionKind::Addresses ? entry.addressBook : entry.calendar))
            continue;
        collection = {withSlash(reply.url), entry.displayName, kind, entry.syncCollection,
                      TakesOnlyVCard3(entry.addressDataVersions)};
        probed.ok = true;
        return probed;
    }
    probed.problem = kind == CollectionKind::Addresses ? QStringLiteral("dort ist kein Adressbuch")
                                                       : QStringLiteral("dort ist kein Kalender");
    return probed;
}

Created CreateCollection(DavClient& client, const QUrl& home, CollectionKind kind) {
    Created created;
    const QString name =
        kind == CollectionKind::Addresses ? QStringLiteral("ORVITA Adressen") : QStringLiteral("ORVITA Termine");
    // A random name avoids a clash with collections already there. The home needs its closing
    // slash: below /dav/home/ the new path is /dav/home/<uuid>/, while /dav/home would lose its
    // last segment.
    const QUrl url = home.resolved(QUrl(QUuid::createUuid().toString(QUuid::WithoutBraces) + '/'));
    const DavReply reply = client.Send("MKCOL", url, MakeCollectionBody(kind, name));
    if (!reply.Ok()) {
        created.problem = QStringLiteral("die Sammlung konnte nicht angelegt werden: ") + FailureText(reply);
        return created;
    }
    created.ok = true;
    created.collection = {url, name, kind, false};
    // Whether it speaks sync-collection.
    const DavReply check = client.Send("PROPFIND", url, PropfindBody(), {{"Depth", "0"}});
    // If this second reply has no entries, both flags stay false and the collection still counts
    // as created.
    for (const DavEntry& entry : ParseMultistatus(check.body).entries) {
        created.collection.syncCollection |= entry.syncCollection;
        created.collection.vcard3Only |= TakesOnlyVCard3(entry.addressDataVersions);
    }
    return created;
}

} // namespace orvita
