#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class HomeController;
class NetworkImageWidget;

// The entries the home page offers as tiles and drawer rows: their glyphs, when they show, what they run,
// and the order of each list.
namespace home_entries {

struct Entry
{
    QString key;
    std::function<bool(HomeController *)> visible;
    std::function<void(HomeController *)> run;
};

// Each entry by its label key.
const QHash<QString, Entry> &entries();
// The glyph of an entry.
QString entryIcon(const QString &key);
// The tiles in order.
const QStringList &tileKeys();
// Drawer rows in order; "" stands for a divider.
const QStringList &drawerKeys();
// Entries drawn in red: they close something or sign out.
bool isDangerEntry(const QString &key);

QUrl userPhotoUrl();
// The signed-in user's photo in a circle; taps pass through it.
NetworkImageWidget *userPhoto(int size, QWidget *parent);

// A plain box of one colour.
class ColorBox : public QWidget
{
public:
    explicit ColorBox(const QColor &color, QWidget *parent = nullptr) : QWidget(parent), m_color(color) { }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

} // namespace home_entries
