#pragma once

// What an entry field tells the user in passing rather than in a message
// box: the letters it entered in their nearest form, say. The frame shows
// each notice in its status line; where no frame listens (the installer, a
// test of a bare control) a notice goes nowhere, and nothing waits on it.

#include <QObject>
#include <QString>

namespace orvita {

class InputNotices : public QObject {
    Q_OBJECT
public:
    // The one sender every field tells through.
    static InputNotices& Instance();

    void Tell(const QString& text) { emit notice(text); }

signals:
    void notice(const QString& text);
};

} // namespace orvita
