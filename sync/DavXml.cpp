/*
 * Reads WebDAV multistatus replies into DavEntry records and writes the XML bodies of the requests
 * that ask for them. ParseMultistatus walks the reply with a streaming reader and hands each
 * response to readResponse, which passes the properties on to readProp. The reader only moves
 * forward, so every helper must leave it at the end of the element it was given, or its caller
 * loses its place. The body builders share the namespaces below and keep no state between calls.
 */
#include "sync/DavXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orvita {

namespace {

// Elements are matched by namespace and local name, never by prefix, so a server may choose its
// own prefixes. The colon belongs to the DAV namespace name.
const QString Dav = QStringLiteral("DAV:");
const QString CardDav = QStringLiteral("urn:ietf:params:xml:ns:carddav");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString CalendarServer = QStringLiteral("http://calendarserver.org/ns/");

// The second word of the line is the code: the example splits into four parts and gives 404. A
// line with fewer than two words, or a second word that is no number, gives 0.
int statusOf(const QString& line) {
    // "HTTP/1.1 404 Not Found"
    const QStringList parts = line.trimmed().split(' ', Qt::SkipEmptyParts);
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// The hrefs inside the current element, up to its end.
QStringList hrefsIn(QXmlStreamReader& xml) {
    QStringList hrefs;
    const int depth = 1;
    // Level 1 stands for the element the reader is already in. Each child start adds one and each
    // end takes one away, so 0 means that element itself has closed.
    int level = depth;
    while (level > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.namespaceUri() == Dav && xml.name() == QLatin1String("href")) {
                // readElementText also consumes the end tag of the href, so level must not change
                // for it.
                hrefs << xml.readElementText().trimmed();
                continue;
            }
            ++level;
        } else if (xml.isEndElement()) {
            --level;
        }
    }
    return hrefs;
}

// Fills entry from the children of a prop element. Each branch has to consume its element
// completely, because readNextStartElement would otherwise descend into it and take its end for
// the end of prop. Unknown properties are skipped with all their content.
void readProp(QXmlStreamReader& xml, DavEntry& entry) {
    while (xml.readNextStartElement()) {
        // These views belong to the reader's current token, so they may be compared only before a
        // branch reads on.
        const QStringView ns = xml.namespaceUri();
        const QStringView name = xml.name();
        if (ns == Dav && name == QLatin1String("getetag")) {
            entry.etag = xml.readElementText().trimmed().toUtf8();
        } else if (ns == Dav && name == QLatin1String("displayname")) {
            entry.displayName = xml.readElementText().trimmed();
        } else if (ns == Dav && name == QLatin1String("sync-token")) {
            entry.syncToken = xml.readElementText().trimmed().toUtf8();
        } else if (ns == CalendarServer && name == QLatin1String("getctag")) {
            entry.ctag = xml.readElementText().trimmed().toUtf8();
        } else if ((ns == CardDav && name == QLatin1String("address-data")) ||
                   (ns == CalDav && name == QLatin1String("calendar-data"))) {
            // Unlike the other texts, the item is not trimmed, so its line ends and blanks stay as
            // the XML reader delivers them.
            entry.data = xml.readElementText().toUtf8();
        } else if (ns == Dav && name == QLatin1String("current-user-principal")) {
            entry.principal = hrefsIn(xml);
        } else if (ns == CardDav && name == QLatin1String("addressbook-home-set")) {
            entry.addressHomeSet = hrefsIn(xml);
        } else if (ns == CalDav && name == QLatin1String("calendar-home-set")) {
            entry.calendarHomeSet = hrefsIn(xml);
        } else if (ns == Dav && name == QLatin1String("resourcetype")) {
            while (xml.readNextStartElement()) {
                // One resourcetype holds several children, for example collection and addressbook,
                // so each flag is collected with an or and a later child cannot clear it.
                entry.collection |= xml.namespaceUri() == Dav && xml.name() == QLatin1String("collection");
                entry.addressBook |= xml.namespaceUri() == CardDav && xml.name() == QLatin1String("addressbook");
                entry.calendar |= xml.namespaceUri() == CalDav && xml.name() == QLatin1String("calendar");
                xml.skipCurrentElement();
            }
        } else if (ns == Dav && name == QLatin1String("supported-report-set")) {
            // The sync-collection element sits some levels down, inside supported-report and
            // report, so this walks the whole subtree by counting levels instead of looking at
            // direct children only.
            int level = 1;
            while (level > 0 && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    ++level;
                    entry.syncCollection |= xml.namespaceUri() == Dav && xml.name() == QLatin1String("sync-collection");
                } else if (xml.isEndElement()) {
                    --level;
                }
            }
        } else if (ns == CardDav && name == QLatin1String("supported-address-data")) {
            // address-data-type elements; some servers name them content-type.
            // A missing version attribute means 3.0.
            while (xml.readNextStartElement()) {
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringView type = attributes.value(QLatin1String("content-type"));
                // An element without a content-type is taken as vCard too. One with type
                // text/vcard and version 4.0 adds "4.0", while another media type adds nothing.
                if (type.isEmpty() || type.compare(QLatin1String("text/vcard"), Qt::CaseInsensitive) == 0) {
                    const QStringView version = attributes.value(QLatin1String("version"));
                    entry.addressDataVersions << (version.isEmpty() ? QStringLiteral("3.0") : version.toString());
                }
                xml.skipCurrentElement();
            }
        } else if (ns == CalDav && name == QLatin1String("supported-calendar-component-set")) {
            while (xml.readNextStartElement()) {
                // Upper case lets later comparisons use one spelling: "vevent" and "VEVENT" both
                // become "VEVENT".
                entry.componentSet << xml.attributes().value(QLatin1String("name")).toString().toUpper();
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Reads one response element. The status directly below it speaks for the whole resource and goes
// to entry.status, while the status within a propstat only decides whether that group of
// properties is used.
void readResponse(QXmlStreamReader& xml, DavEntry& entry) {
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != Dav) {
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("href")) {
            entry.href = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("status")) {
            entry.status = statusOf(xml.readElementText());
        } else if (xml.name() == QLatin1String("propstat")) {
            // The status usually follows the prop it judges, so the properties wait in a record of
            // their own until the whole propstat has been read. This also works when the status
            // comes first.
            DavEntry props;
            int status = 0;
            bool hadProp = false;
            while (xml.readNextStartElement()) {
                if (xml.namespaceUri() == Dav && xml.name() == QLatin1String("prop")) {
                    readProp(xml, props);
                    hadProp = true;
                } else if (xml.namespaceUri() == Dav && xml.name() == QLatin1String("status")) {
                    status = statusOf(xml.readElementText());
                } else {
                    xml.skipCurrentElement();
                }
            }
            // Only found properties count; a 404 propstat lists the missing ones.
            if (hadProp && status >= 200 && status < 300) {
                // The assignment below replaces the whole entry, so the href and the response's
                // own status are carried over into props first.
                const QString href = entry.href;
                const int own = entry.status;
                props.href = href;
                props.status = own;
                props.found = true;
                entry = props;
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Opens a document and its root element in the DAV namespace. The prefixes are declared before the
// root is written, which places them on the root, where they hold for everything inside.
void start(QXmlStreamWriter& xml, const QString& root) {
    xml.writeStartDocument();
    xml.writeNamespace(Dav, QStringLiteral("d"));
    xml.writeNamespace(CardDav, QStringLiteral("card"));
    xml.writeNamespace(CalDav, QStringLiteral("cal"));
    xml.writeNamespace(CalendarServer, QStringLiteral("cs"));
    xml.writeStartElement(Dav, root);
}

} // namespace

// Returns early, without entries, when the root is not a DAV multistatus, such as an HTML error
// page. The sync-token read here is the one beside the responses, not the property of a single
// collection.
DavMultistatus ParseMultistatus(const QByteArray& body) {
    DavMultistatus result;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || xml.namespaceUri() != Dav || xml.name() != QLatin1String("multistatus"))
        return result;
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() == Dav && xml.name() == QLatin1String("response")) {
            DavEntry entry;
            readResponse(xml, entry);
            result.entries.push_back(std::move(entry));
        } else if (xml.namespaceUri() == Dav && xml.name() == QLatin1String("sync-token")) {
            result.syncToken = xml.readElementText().trimmed().toUtf8();
        } else {
            xml.skipCurrentElement();
        }
    }
    // A body cut off midway ends the loops quietly and leaves the entries read so far in the
    // result. Only ok tells a complete listing from a partial one, which matters where a missing
    // item could be taken for a deleted one.
    result.ok = !xml.hasError();
    return result;
}

// Asks for everything readProp understands apart from the item data, so the same body serves
// principals, home sets and collections. A property the server lacks comes back in a non-2xx
// propstat and is dropped there.
QByteArray PropfindBody() {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    start(xml, QStringLiteral("propfind"));
    xml.writeStartElement(Dav, QStringLiteral("prop"));
    for (const char* name :
         {"resourcetype", "displayname", "getetag", "sync-token", "current-user-principal", "supported-report-set"})
        xml.writeEmptyElement(Dav, QLatin1String(name));
    xml.writeEmptyElement(CalendarServer, QStringLiteral("getctag"));
    xml.writeEmptyElement(CardDav, QStringLiteral("addressbook-home-set"));
    xml.writeEmptyElement(CalDav, QStringLiteral("calendar-home-set"));
    xml.writeEmptyElement(CalDav, QStringLiteral("supported-calendar-component-set"));
    xml.writeEmptyElement(CardDav, QStringLiteral("supported-address-data"));
    // writeEndDocument closes all elements still open, here prop and propfind, so they need no end
    // calls of their own.
    xml.writeEndDocument();
    return body;
}

QByteArray PropfindEtagsBody() {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    start(xml, QStringLiteral("propfind"));
    xml.writeStartElement(Dav, QStringLiteral("prop"));
    xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
    xml.writeEmptyElement(Dav, QStringLiteral("resourcetype"));
    xml.writeEndDocument();
    return body;
}

// An empty token still writes the sync-token element, which RFC 6578 defines as the request for an
// initial, full listing. Level 1 limits the report to direct members of the collection.
QByteArray SyncCollectionBody(const QByteArray& token) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    start(xml, QStringLiteral("sync-collection"));
    xml.writeTextElement(Dav, QStringLiteral("sync-token"), QString::fromUtf8(token));
    xml.writeTextElement(Dav, QStringLiteral("sync-level"), QStringLiteral("1"));
    xml.writeStartElement(Dav, QStringLiteral("prop"));
    xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
    xml.writeEndDocument();
    return body;
}

// Builds its own root instead of using start, because a multiget root lies in the CardDAV or
// CalDAV namespace rather than in DAV. The writer escapes the hrefs, so an ampersand in one is
// allowed.
QByteArray MultigetBody(CollectionKind kind, const QStringList& hrefs) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    const bool cards = kind == CollectionKind::Addresses;
    xml.writeStartDocument();
    xml.writeNamespace(Dav, QStringLiteral("d"));
    xml.writeNamespace(cards ? CardDav : CalDav, QStringLiteral("c"));
    xml.writeStartElement(cards ? CardDav : CalDav,
                          cards ? QStringLiteral("addressbook-multiget") : QStringLiteral("calendar-multiget"));
    xml.writeStartElement(Dav, QStringLiteral("prop"));
    xml.writeEmptyElement(Dav, QStringLiteral("getetag"));
    xml.writeEmptyElement(cards ? CardDav : CalDav,
                          cards ? QStringLiteral("address-data") : QStringLiteral("calendar-data"));
    // prop must be closed here, since the hrefs are its siblings and not properties.
    xml.writeEndElement();
    for (const QString& href : hrefs)
        xml.writeTextElement(Dav, QStringLiteral("href"), href);
    xml.writeEndDocument();
    return body;
}

// This is the body of an extended MKCOL, which sets the resource type and the name in the same
// request that creates the collection.
QByteArray MakeCollectionBody(CollectionKind kind, const QString& displayName) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    start(xml, QStringLiteral("mkcol"));
    xml.writeStartElement(Dav, QStringLiteral("set"));
    xml.writeStartElement(Dav, QStringLiteral("prop"));
    xml.writeStartElement(Dav, QStringLiteral("resourcetype"));
    xml.writeEmptyElement(Dav, QStringLiteral("collection"));
    if (kind == CollectionKind::Addresses)
        xml.writeEmptyElement(CardDav, QStringLiteral("addressbook"));
    else
        xml.writeEmptyElement(CalDav, QStringLiteral("calendar"));
    // Closes resourcetype only, so that displayname lands beside it in prop.
    xml.writeEndElement();
    xml.writeTextElement(Dav, QStringLiteral("displayname"), displayName);
    if (kind == CollectionKind::Calendar) {
        xml.writeStartElement(CalDav, QStringLiteral("supported-calendar-component-set"));
        xml.writeEmptyElement(CalDav, QStringLiteral("comp"));
        // An empty element still accepts attributes until the next element is written, so the name
        // goes to comp and not to the set around it.
        xml.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return body;
}

// A plain search of the bytes finds the condition under any namespace prefix and needs no
// well-formed XML.
bool NamesInvalidSyncToken(const QByteArray& body) { return body.contains("valid-sync-token"); }

} // namespace orvita
