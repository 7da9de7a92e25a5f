#pragma once

// The envelope dialogs' own controls, named in their .ui files:
//
//   EnvelopeBlockEdit     a block of the envelope: at most 254 characters
//                         as stored (a line break counts two), lines broken
//                         only where the user breaks them
//   EnvelopePreviewFrame  the preview area; it places its picture by
//                         layoutEnvelopePreview whenever the envelope's size
//                         or its own size changes
//   EnvelopePicture       the picture of an envelope, stretched to its size

#include "widgets/TextInput.h"

#include <QFrame>
#include <QImage>

namespace orvita {

class EnvelopeBlockEdit : public LimitedTextEdit {
    Q_OBJECT
public:
    static constexpr int Limit = 254;
    explicit EnvelopeBlockEdit(QWidget* parent = nullptr);
};

class EnvelopePicture : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopePicture(QWidget* parent = nullptr);
    // The picture as drawn once, before stretching.
    static const QImage& image();

protected:
    void paintEvent(QPaintEvent* event) override;
};

class EnvelopePreviewFrame : public QFrame {
    Q_OBJECT
public:
    explicit EnvelopePreviewFrame(QWidget* parent = nullptr);
    // Sizes in mm; the picture is the frame's EnvelopePicture child.
    void showEnvelope(int width, int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int width_ = 0;
    int height_ = 0;
};

} // namespace orvita
