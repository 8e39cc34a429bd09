#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// A keyboard-wedge barcode scanner types its code as a burst of keys a few milliseconds apart, usually
// closed by Enter; a person types far slower. One reader, shared by every listener, watches the keys of
// the whole application and tells the two apart by their pace:
// - keys at a person's pace, and held keys, are left to the focused field as ordinary text, never a code;
// - once `minScanLength` keys (or two and Enter) came at most `keyGapMs` apart, the burst is a scan: what
//   it had already typed into the focused field is taken back, its later keys and its closing Enter are
//   kept from the field, and the code is reported when Enter comes, the next key comes slower, or no key
//   came for `bufferMs`.
// A code goes only to listeners whose widget is on screen and, while a dialog or bottom sheet is open,
// lies in the one on top. A burst no listener would take stays ordinary typing.
// Key times are the events' own, else the current clock's (tests drive it).
class BarcodeListener : public QObject
{
    Q_OBJECT
public:
    static constexpr int bufferMs = 200;
    static constexpr int keyGapMs = 40;
    static constexpr int minScanLength = 3;

    // The listener serves the widget it is parented to.
    explicit BarcodeListener(std::function<void(const QString &code)> onBarcodeScanned, QObject *parent = nullptr);
    ~BarcodeListener() override;

    // The keys of the burst being read, "" when none.
    QString buffered() const;

    // Whether a code read now would reach this listener.
    bool isTarget() const;

private:
    friend class KeyBurstReader;
    QWidget *owner() const;

    std::function<void(const QString &)> m_onBarcodeScanned;
};
