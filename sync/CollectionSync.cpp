/*
 * Brings a local store and one DAV collection together, starting from the state saved by the last
 * sync. Run::Go lists and fetches the server's changes, compares local versions with the saved
 * ones, works out the deletions on both sides before making one, settles the fetched items in
 * serverChanged, and then uploads and deletes. These steps share the saved state, the local
 * version snapshot and the upload queue, and settling an item can add to that queue. The sync
 * token is replaced only at the end, so an interrupted run starts again from the old one.
 */
#include "sync/CollectionSync.h"

#include "sync/DavXml.h"
#include "sync/SyncState.h"

#include <QUuid>

#include <map>
#include <set>

namespace orvita {

namespace {

// Limits both the hrefs in one multiget request and the uploads between two checkpoints.
constexpr int BatchSize = 100;

// Hrefs compared as paths, whatever the server percent-encodes.
QString hrefKey(const QString& href) {
    // "/cal/a%20b.ics" and a full URL with that path both give "/cal/a b.ics". Without a path the
    // href itself is the key.
    QString path = QUrl(href).path(QUrl::FullyDecoded);
    return path.isEmpty() ? href : path;
}

struct ServerItem {
    QString href;
    QByteArray etag, text;
    std::string uid;
};

struct Upload {
    std::string uid;
    QString href;    // "" for a new item
    QByteArray etag; // If-Match; "" with a new item
    // The item's text as the server has it, handed to the store when ours is composed. Empty with
    // an href set, it tells Go to fetch that text first.
    std::string serverCopy;
};

// Lives for a single SyncCollection call: it holds references to the caller's client, collection,
// store and options and must not outlast them.
class Run {
public:
    Run(DavClient& client, const DavCollection& collection, SyncStore& store, const std::string& directory,
        const SyncOptions& options)
        : client_(client), collection_(collection), store_(store), directory_(directory), options_(options),
          state_(SyncState::Load(directory, collection.url.toString().toStdString())) {}

    SyncSummary Go();

private:
    bool fail(const DavReply& reply, const QString& what) {
        summary_.problem = what + QStringLiteral(": ") + FailureText(reply);
        return false;
    }
    QUrl urlOf(const QString& href) const { return collection_.url.resolved(QUrl(href)); }
    bool list(std::map<QString, QByteArray>& changed, std::set<QString>& gone, QByteArray& token, QByteArray& ctag);
    bool fetch(const std::map<QString, QByteArray>& hrefs, std::vector<ServerItem>& items, std::set<QString>& gone);
    bool fetchOne(const QString& href, ServerItem& item, bool& missing);
    void serverChanged(const ServerItem& item);
    bool put(const Upload& upload, int attempt = 0);
    bool remove(const std::string& uid, const SyncedItem& item);
    QByteArray tokenAfterOwnChanges(const QByteArray& before);
    void conflict(const ServerItem& item);
    void tick() {
        if (options_.progress)
            options_.progress(++done_, total_);
    }
    // The store is committed before the state that refers to its versions. The state still holds
    // the old sync token here, so a run broken off later asks for the changes since that token
    // again.
    void checkpoint() {
        if (options_.dryRun)
            return;
        store_.Commit();
        state_.Save(directory_);
    }
    std::string contentType() const {
        return collection_.kind == CollectionKind::Addresses ? "text/vcard; charset=utf-8"
                                                             : "text/calendar; charset=utf-8";
    }

    DavClient& client_;
    const DavCollection& collection_;
    SyncStore& store_;
    std::string directory_;
    const SyncOptions& options_;
    SyncState state_;
    SyncSummary summary_;
    std::map<std::string, std::uint64_t> local_; // uid -> version
    std::set<std::string> handled_;              // uids settled by the server's changes
    std::vector<Upload> uploads_;
    int done_ = 0, total_ = 0;
};

// Compares a listing with the ETags in the state and fills changed (hrefs as the server writes
// them, needed for fetching) and gone (hrefKey form). With sync-collection the server names the
// changes since the token; otherwise the ctag tells whether a full listing is needed.
bool Run::list(std::map<QString, QByteArray>& changed, std::set<QString>& gone, QByteArray& token, QByteArray& ctag) {
    const QString self = hrefKey(collection_.url.path());
    std::map<QString, QByteArray> known; // href -> ETag of the state
    for (const auto& [uid, item] : state_.items)
        known[hrefKey(QString::fromStdString(item.href))] = QByteArray::fromStdString(item.etag);
    // Refused items count as known, so they are not fetched again until their ETag changes.
    for (const auto& [href, etag] : state_.refused)
        known[hrefKey(QString::fromStdString(href))] = QByteArray::fromStdString(etag);
    auto take = [&](const DavEntry& entry) {
        const QString key = hrefKey(entry.href);
        if (key == self || entry.collection)
            return;
        // A deleted item: a 404 response, or (as some servers write it) only a
        // 404 for the ETag asked for.
        if (entry.status == 404 || (!entry.found && entry.etag.isEmpty())) {
            gone.insert(key);
            return;
        }
        // An empty ETag proves nothing, so such an item counts as changed at each listing.
        const auto before = known.find(key);
        if (before == known.end() || before->second != entry.etag || entry.etag.isEmpty())
            changed[entry.href] = entry.etag;
    };
    if (collection_.syncCollection) {
        QByteArray from = QByteArray::fromStdString(state_.syncToken);
        // Sends at most two requests: once the token is cleared, another refusal is final.
        for (;;) {
            const DavReply reply = client_.Send("REPORT", collection_.url, SyncCollectionBody(from));
            if (reply.failure != DavFailure::None)
                return fail(reply, QStringLiteral("Abfrage der \u00c4nderungen"));
            if (reply.status != 207 && !from.isEmpty()) {
                // The token is no longer valid (403 valid-sync-token, or any
                // other refusal): start over with the full listing.
                from.clear();
                continue;
            }
            if (reply.status != 207)
                return fail(reply, QStringLiteral("Abfrage der \u00c4nderungen"));
            const DavMultistatus listing = ParseMultistatus(reply.body);
            if (!listing.ok)
                return fail(reply, QStringLiteral("Abfrage der \u00c4nderungen"));
            token = listing.syncToken;
            // With an empty token the server lists everything, so a known href missing from the
            // answer was deleted. After a token, a missing href just means unchanged.
            summary_.fullListing = from.isEmpty();
            std::set<QString> listed;
            for (const DavEntry& entry : listing.entries) {
                take(entry);
                listed.insert(hrefKey(entry.href));
            }
            if (summary_.fullListing)
                for (const auto& [href, etag] : known)
                    if (!listed.count(href))
                        gone.insert(href);
            return true;
        }
    }
    // Depth 0 asks about the collection itself. When this fails or brings no ctag, the full
    // listing below is made.
    const DavReply self0 = client_.Send("PROPFIND", collection_.url, PropfindBody(), {{"Depth", "0"}});
    if (self0.status == 207)
        for (const DavEntry& entry : ParseMultistatus(self0.body).entries)
            if (hrefKey(entry.href) == self && !entry.ctag.isEmpty())
                ctag = entry.ctag;
    if (!ctag.isEmpty() && ctag.toStdString() == state_.ctag)
        return true; // nothing changed on the server
    const DavReply reply = client_.Send("PROPFIND", collection_.url, PropfindEtagsBody(), {{"Depth", "1"}});
    if (reply.status != 207)
        return fail(reply, QStringLiteral("Auflisten der Sammlung"));
    summary_.fullListing = true;
    std::set<QString> listed;
    for (const DavEntry& entry : ParseMultistatus(reply.body).entries) {
        take(entry);
        listed.insert(hrefKey(entry.href));
    }
    for (const auto& [href, etag] : known)
        if (!listed.count(href))
            gone.insert(href);
    return true;
}

// Reads the texts in batches: 250 hrefs take three requests, the last with 50. The closing flush
// sends nothing when the batch is empty. An href answered with 404 was deleted since the listing
// and joins gone, so Go must evaluate gone after this call.
bool Run::fetch(const std::map<QString, QByteArray>& hrefs, std::vector<ServerItem>& items, std::set<QString>& gone) {
    QStringList batch;
    auto flush = [&]() -> bool {
        if (batch.isEmpty())
            return true;
        const DavReply reply =
            client_.Send("REPORT", collection_.url, MultigetBody(collection_.kind, batch), {{"Depth", "1"}});
        if (reply.status != 207)
            return fail(reply, QStringLiteral("Abholen der ge\u00e4nderten Eintr\u00e4ge"));
        for (const DavEntry& entry : ParseMultistatus(reply.body).entries) {
            if (entry.status == 404 || entry.data.isEmpty()) {
                if (entry.status == 404)
                    gone.insert(hrefKey(entry.href));
                continue;
            }
            items.push_back({entry.href, entry.etag, entry.data, ItemUid(entry.data)});
            tick();
        }
        batch.clear();
        return true;
    };
    for (const auto& [href, etag] : hrefs) {
        batch << href;
        if (batch.size() == BatchSize && !flush())
            return false;
    }
    return flush();
}

// A 404 is a result and not a failure: it returns true with missing set and item untouched, so
// callers have to test missing before using item.
bool Run::fetchOne(const QString& href, ServerItem& item, bool& missing) {
    const DavReply reply = client_.Send("GET", urlOf(href));
    missing = reply.status == 404;
    if (missing)
        return true;
    if (!reply.Ok())
        return fail(reply, QStringLiteral("Abholen eines Eintrags"));
    item = {href, reply.etag, reply.body, ItemUid(reply.body)};
    return true;
}

// The server's text becomes a new local item with the note, while ours keeps the uid and is to
// replace the server's. That queues two uploads: the copy without an href, and ours with the
// server's fresh ETag and text. A dry run makes no copy and queues just the second.
void Run::conflict(const ServerItem& item) {
    const std::string note = "Konflikt beim Abgleich am " + options_.conflictDate;
    summary_.conflicts.push_back(store_.Title(item.uid));
    std::string copy;
    std::uint64_t version = 0;
    if (!options_.dryRun && store_.AddCopy(item.text.toStdString(), note, &copy, &version)) {
        local_[copy] = version;
        handled_.insert(copy);
        uploads_.push_back({copy, {}, {}, {}});
    }
    uploads_.push_back({item.uid, item.href, item.etag, item.text.toStdString()});
}

// An item the server has in a version the state does not know.
void Run::serverChanged(const ServerItem& item) {
    if (item.uid.empty()) {
        state_.refused[hrefKey(item.href).toStdString()] = item.etag.toStdString();
        return;
    }
    handled_.insert(item.uid);
    const auto synced = state_.items.find(item.uid);
    const auto here = local_.find(item.uid);
    const std::string text = item.text.toStdString();
    // Takes over the server's version. A text the store does not accept is noted as refused.
    // Otherwise the version the store reports goes into the state, so the item does not look
    // changed here next time. In a dry run the version stays 0, and that state is not saved.
    auto take = [&] {
        std::uint64_t version = 0;
        if (!options_.dryRun && !store_.Store(text, &version)) {
            state_.refused[hrefKey(item.href).toStdString()] = item.etag.toStdString();
            return;
        }
        state_.refused.erase(hrefKey(item.href).toStdString());
        ++summary_.downloaded;
        local_[item.uid] = version;
        state_.items[item.uid] = {item.href.toStdString(), item.etag.toStdString(), version};
    };
    if (here == local_.end()) {
        take(); // new on the server, or changed there and deleted here: it stays
        return;
    }
    // Changed here means a version other than the synced one, or no entry in the state to compare
    // with.
    const bool changedHere = synced == state_.items.end() || here->second != synced->second.version;
    if (!changedHere) {
        take();
        return;
    }
    if (store_.VersionOf(text) == here->second) {
        // The same on both sides (a sync that was killed before it saved).
        state_.items[item.uid] = {item.href.toStdString(), item.etag.toStdString(), here->second};
        return;
    }
    conflict(item);
}

// A new item gets a random name in the collection and If-None-Match: *, which forbids overwriting.
// An existing one sends the ETag last seen, so a change made on the server meanwhile is answered
// with 412.
bool Run::put(const Upload& upload, int attempt) {
    const bool isNew = upload.href.isEmpty();
    const QString href = isNew ? collection_.url.path() + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                     (collection_.kind == CollectionKind::Addresses ? ".vcf" : ".ics")
                               : upload.href;
    const std::string text = store_.Text(upload.uid, upload.serverCopy);
    // No text for this uid means nothing to send, which is not a failure.
    if (text.empty())
        return true;
    DavHeaders headers = {{"Content-Type", QByteArray::fromStdString(contentType())}};
    if (isNew)
        headers.append(qMakePair(QByteArray("If-None-Match"), QByteArray("*")));
    else
        headers.append(qMakePair(QByteArray("If-Match"), upload.etag));
    if (options_.beforeUpload)
        options_.beforeUpload(upload.uid);
    const DavReply reply = client_.Send("PUT", urlOf(href), QByteArray::fromStdString(text), headers);
    tick();
    // Retries pass attempt 1, so a second 412 is reported as a failure and the recursion ends.
    if (reply.status == 412 && !isNew && attempt == 0) {
        // Changed on the server meanwhile: fetch it, settle it, try again.
        ServerItem item;
        bool missing = false;
        if (!fetchOne(href, item, missing))
            return false;
        if (missing)
            return put({upload.uid, {}, {}, {}}, 1);
        item.uid = upload.uid;
        // Settling can queue more uploads. They are sent right here and cut off again, or the loop
        // in Go would send them a second time. With attempt 1, put adds nothing to the queue, so
        // the references into it stay valid.
        const std::size_t before = uploads_.size();
        serverChanged(item);
        for (std::size_t i = before; i < uploads_.size(); ++i)
            if (!put(uploads_[i], 1))
                return false;
        uploads_.resize(before);
        return true;
    }
    if (!(reply.status == 200 || reply.status == 201 || reply.status == 204))
        return fail(reply, QStringLiteral("Hochladen"));
    ++summary_.uploaded;
    // Without an ETag in the reply an empty one is stored; it differs from the ETag a listing
    // shows, and the item is then fetched again.
    state_.items[upload.uid] = {href.toStdString(), reply.etag.toStdString(), local_[upload.uid]};
    return true;
}

// If-Match limits the deletion to the version last synced. A 404 means the item is already gone
// and counts as success, as does a 412 when the following fetch finds nothing.
bool Run::remove(const std::string& uid, const SyncedItem& item) {
    const QString href = QString::fromStdString(item.href);
    const DavReply reply =
        client_.Send("DELETE", urlOf(href), {}, {{"If-Match", QByteArray::fromStdString(item.etag)}});
    tick();
    if (reply.status == 412) {
        // Changed on the server after all: it stays and comes back here.
        ServerItem fresh;
        bool missing = false;
        if (!fetchOne(href, fresh, missing))
            return false;
        if (!missing) {
            fresh.uid = uid;
            // The uid is missing from local_, so serverChanged stores the server's version as if
            // it were new.
            serverChanged(fresh);
            return true;
        }
    } else if (!reply.Ok() && reply.status != 404) {
        return fail(reply, QStringLiteral("L\u00f6schen"));
    }
    ++summary_.deletedThere;
    state_.items.erase(uid);
    return true;
}

// A server need not report an item that came and went after a token (our
// own uploads, deleted later by someone else), so the token read before our
// own changes cannot be kept. The token after them is taken when the changes
// since the old one are exactly ours; else the old one stays and the next
// sync looks again.
QByteArray Run::tokenAfterOwnChanges(const QByteArray& before) {
    const DavReply reply = client_.Send("REPORT", collection_.url, SyncCollectionBody(before));
    if (reply.status != 207)
        return before;
    const DavMultistatus listing = ParseMultistatus(reply.body);
    std::map<QString, QByteArray> ours;
    for (const auto& [uid, item] : state_.items)
        ours[hrefKey(QString::fromStdString(item.href))] = QByteArray::fromStdString(item.etag);
    for (const auto& [href, etag] : state_.refused)
        ours[hrefKey(QString::fromStdString(href))] = QByteArray::fromStdString(etag);
    const QString self = hrefKey(collection_.url.path());
    std::size_t listed = 0;
    for (const DavEntry& entry : listing.entries) {
        const QString key = hrefKey(entry.href);
        if (key == self || entry.collection)
            continue;
        const bool gone = entry.status == 404 || (!entry.found && entry.etag.isEmpty());
        const auto known = ours.find(key);
        // A deletion passes when we no longer know the item, any other entry when its ETag is
        // ours. Our own upload, listed with the ETag its PUT returned, passes; an ETag set by
        // another client keeps the old token.
        if (gone ? known != ours.end() : known == ours.end() || known->second != entry.etag)
            return before;
        listed += gone ? 0 : 1;
    }
    // Without an old token this is a full listing and has to hold each known item. A smaller
    // number means that something was deleted meanwhile.
    if (before.isEmpty() && listed != ours.size())
        return before;
    return listing.syncToken.isEmpty() ? before : listing.syncToken;
}

SyncSummary Run::Go() {
    store_.SetItemForm(collection_.vcard3Only ? ItemForm::VCard3 : ItemForm::Newest);
    std::map<QString, QByteArray> changed;
    std::set<QString> gone;
    QByteArray token, ctag;
    if (!list(changed, gone, token, ctag))
        return summary_;
    std::vector<ServerItem> fetched;
    total_ = static_cast<int>(changed.size());
    if (!fetch(changed, fetched, gone))
        return summary_;

    for (const SyncItem& item : store_.Items())
        local_[item.uid] = item.version;
    std::map<QString, std::string> byHref;
    for (const auto& [uid, item] : state_.items)
        byHref[hrefKey(QString::fromStdString(item.href))] = uid;

    // Deletions on either side, counted before any is made.
    std::set<std::string> fetchedUids;
    // A fetched uid outweighs its deletion: an item moved to another href is gone under the old
    // one but arrives under the new.
    for (const ServerItem& item : fetched)
        fetchedUids.insert(item.uid);
    std::vector<std::string> deleteHere, deleteThere, backUp;
    // Of the items gone on the server, one that is also missing here is just forgotten, and one
    // unchanged since the last sync is to be deleted here.
    for (const QString& href : gone) {
        state_.refused.erase(href.toStdString());
        const auto uid = byHref.find(href);
        if (uid == byHref.end() || fetchedUids.count(uid->second))
            continue;
        const auto here = local_.find(uid->second);
        if (here == local_.end())
            state_.items.erase(uid->second);
        else if (here->second == state_.items[uid->second].version)
            deleteHere.push_back(uid->second);
        else
            backUp.push_back(uid->second); // changed here, deleted there: it goes up again
    }
    // Known to the state but missing here means deleted locally, so it is to be deleted there too,
    // unless the server has just sent a changed version, which then comes back.
    for (const auto& [uid, item] : state_.items)
        if (!local_.count(uid) && !fetchedUids.count(uid) &&
            std::find(deleteHere.begin(), deleteHere.end(), uid) == deleteHere.end())
            deleteThere.push_back(uid);
    const int deletions = static_cast<int>(deleteHere.size() + deleteThere.size());
    bool holdDeletions = options_.dryRun;
    // Exactly DeletionsAsked deletions still pass without a question; one more needs consent. With
    // no callback to ask, they are held.
    if (deletions > DeletionsAsked && !options_.dryRun)
        holdDeletions = !options_.confirmDeletions || !options_.confirmDeletions(deletions);
    if (holdDeletions)
        summary_.deletionsHeld = deletions;

    // Has to follow the deletion lists, since it adds to the local versions and the state they are
    // built from.
    for (const ServerItem& item : fetched)
        serverChanged(item);
    // Without its state entry the item goes up as a new one, because the old href is gone. Marking
    // it handled keeps the scan below from queueing it twice.
    for (const std::string& uid : backUp) {
        state_.items.erase(uid);
        uploads_.push_back({uid, {}, {}, {}});
        handled_.insert(uid);
    }
    if (!holdDeletions)
        for (const std::string& uid : deleteHere) {
            if (store_.Remove(uid)) {
                ++summary_.deletedHere;
                local_.erase(uid);
                state_.items.erase(uid);
            }
        }
    // What is left was settled by no server change: not in the state means new, another version
    // means changed here. Items whose deletion is held still have the synced version and are not
    // uploaded.
    for (const auto& [uid, version] : local_) {
        if (handled_.count(uid))
            continue;
        const auto synced = state_.items.find(uid);
        if (synced == state_.items.end())
            uploads_.push_back({uid, {}, {}, {}});
        else if (synced->second.version != version)
            uploads_.push_back(
                {uid, QString::fromStdString(synced->second.href), QByteArray::fromStdString(synced->second.etag), {}});
    }
    total_ += static_cast<int>(uploads_.size() + (holdDeletions ? 0 : deleteThere.size()));

    // Ends before the first write to the server; the counts are taken from the lists of what would
    // be done.
    if (options_.dryRun) {
        summary_.downloaded = static_cast<int>(fetched.size());
        summary_.uploaded = static_cast<int>(uploads_.size());
        summary_.ok = true;
        return summary_;
    }
    checkpoint();
    // Shows at the end whether requests were sent after the token was read.
    const int requestsBeforeWriting = client_.Requests();
    int sinceCheckpoint = 0;
    // Runs by index and on a copy, because serverChanged can append to the queue and so invalidate
    // iterators and references. The size is read anew each round, so appended uploads are reached
    // too.
    for (std::size_t i = 0; i < uploads_.size(); ++i) {
        Upload upload = uploads_[i];
        if (!upload.href.isEmpty() && upload.serverCopy.empty()) {
            // Changed here only: what the server's copy holds beyond ours is kept.
            ServerItem copy;
            bool missing = false;
            if (!fetchOne(upload.href, copy, missing)) {
                checkpoint();
                return summary_;
            }
            if (missing) {
                upload = {upload.uid, {}, {}, {}};
            } else if (copy.etag == upload.etag || copy.etag.isEmpty()) {
                upload.serverCopy = copy.text.toStdString();
            } else {
                copy.uid = upload.uid;
                serverChanged(copy); // changed there as well
                continue;
            }
        }
        if (!put(upload)) {
            checkpoint();
            return summary_;
        }
        if (++sinceCheckpoint == BatchSize) {
            checkpoint();
            sinceCheckpoint = 0;
        }
    }
    if (!holdDeletions)
        for (const std::string& uid : deleteThere) {
            const auto item = state_.items.find(uid);
            // The argument is a copy, since remove erases or overwrites the state entry it comes
            // from.
            if (item != state_.items.end() && !remove(uid, SyncedItem(item->second))) {
                checkpoint();
                return summary_;
            }
        }
    // Held deletions are asked again: the token stays the one before them.
    if (!holdDeletions) {
        // Without requests of our own the token from the listing still fits. The ctag is not read
        // again: after own uploads the older one leads to another listing next time, where the
        // ETags we stored are already known.
        if (client_.Requests() != requestsBeforeWriting && collection_.syncCollection)
            token = tokenAfterOwnChanges(token);
        state_.syncToken = token.toStdString();
        state_.ctag = ctag.toStdString();
    }
    if (!store_.Commit()) {
        summary_.problem = QStringLiteral("die Liste der UIDs konnte nicht geschrieben werden");
        return summary_;
    }
    if (!state_.Save(directory_)) {
        summary_.problem = QStringLiteral("der Stand des Abgleichs konnte nicht gespeichert werden");
        return summary_;
    }
    summary_.ok = true;
    return summary_;
}

} // namespace

std::string ItemUid(const QByteArray& text) {
    // Unfolded content lines; the first UID property.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // The size is tested before line[3] is read. The separator test rejects longer names that
        // merely begin with UID, such as UIDX.
        if (!line.toUpper().startsWith("UID") || line.size() < 4 || (line[3] != ':' && line[3] != ';'))
            continue;
        // "UID:ab" followed by " cd" gives "UID:abcd": the one leading blank or tab marks the
        // continuation and is not part of the value.
        for (int j = i + 1; j < lines.size() && (lines[j].startsWith(' ') || lines[j].startsWith('\t')); ++j) {
            QByteArray more = lines[j].mid(1);
            if (more.endsWith('\r'))
                more.chop(1);
            line += more;
        }
        const int colon = line.indexOf(':');
        // The first colon ends any parameters; a UID line without one gives "", which
        // serverChanged treats as an item it cannot match.
        return colon < 0 ? std::string() : line.mid(colon + 1).trimmed().toStdString();
    }
    return {};
}

SyncSummary SyncCollection(DavClient& client, const DavCollection& collection, SyncStore& store,
                           const std::string& dataDirectory, const SyncOptions& options) {
    return Run(client, collection, store, dataDirectory, options).Go();
}

} // namespace orvita
