/*
 * Builds one row for a cash movement in the constructor; nothing here updates the texts
 * afterwards, so a changed movement needs a new tile. The text column leaves out what the model
 * lacks, and the wide layout adds the currency circle and a longer by-line. A tap on the dots
 * button leads to openMenu, and the action chosen there sends its key to the handler given at
 * construction. The tile itself neither edits nor deletes anything.
 */
#include "ui/widgets/cash_drawer_list_tile_widget.h"

#include "core/app/app.h"
#include "core/constants/app_colors.h"
#include "core/languages/language.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_widget.h"
#include "ui/widgets/widget_style.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// The disc is painted by the widget and the symbol is a child label, which Qt draws over its
// parent's painting.
class CurrencyCircle : public QWidget
{
public:
    CurrencyCircle(const QColor &color, const QString &symbol, QWidget *parent) : QWidget(parent), m_color(color)
    {
        // The fixed square is what makes the ellipse drawn over rect() a circle.
        setFixedSize(40, 40);
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        TextWidget::Style st;
        st.size = 16;
        st.weight = 700;
        st.color = Qt::white;
        st.alignment = Qt::AlignCenter;
        auto *t = new TextWidget(symbol, st, this);
        t->setObjectName(QStringLiteral("currencySymbol"));
        l->addWidget(t);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// A missing value and an empty one count the same, so neither leaves a blank line. Callers
// dereference the optional only after this returned true.
bool hasText(const std::optional<QString> &s)
{
    return s && !s->isEmpty();
}
} // namespace

// "Cash In" gives "cash_in". Each blank is replaced on its own, so two in a row give two
// underscores.
QString CashDrawerListTileWidget::titleKey(const QString &title)
{
    return title.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

// The one colour serves both the circle and the amount. The handler may be empty: the menu then
// still opens, but a choice does nothing.
CashDrawerListTileWidget::CashDrawerListTileWidget(const QColor &color, const CashDrawerAmountInfoModel &movement,
    bool isWide, std::function<void(const QString &)> onMenuSelected, std::optional<bool> showMenu, QWidget *parent)
    : QWidget(parent), m_onMenu(std::move(onMenuSelected))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 0);
    row->setSpacing(0);
    if (isWide) {
        row->addWidget(
            new CurrencyCircle(color, movement.currency_symbol.value_or(QString()), this), 0, Qt::AlignVCenter);
        row->addSpacing(15);
    }

    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    TextWidget::Style big;
    big.size = 16;
    big.color = textColor();
    big.wrap = true;
    TextWidget::Style small = big;
    small.size = 12;
    // Every line of the text column must go through here: m_lines keeps the order in which lines()
    // reports them. The captures are references to locals, so the lambda must not outlive the
    // constructor.
    auto addLine = [&](const QString &text, const TextWidget::Style &st) {
        auto *t = new TextWidget(text, st, this);
        m_lines.append(t);
        col->addWidget(t);
    };
    // Added even without a title, when the key is empty, so the first entry of lines() is the
    // title's.
    addLine(translate(titleKey(movement.title.value_or(QString()))), big);
    col->addSpacing(3);
    if (hasText(movement.cash_deposit_to))
        addLine(translate(QStringLiteral("cash_deposit_to")) + QLatin1Char(' ') + *movement.cash_deposit_to, small);
    if (hasText(movement.note))
        addLine(*movement.note, small);
    // The date is shown only together with the creator. For the creator "Admin" the wide row reads
    // "by Admin on" and the date, with both words translated; the narrow row reads " Admin / " and
    // the date.
    if (hasText(movement.created_by)) {
        const QString date = App::dateTimeFormat(movement.created_date);
        if (isWide)
            addLine(translate(QStringLiteral("by")) + QLatin1Char(' ') + *movement.created_by + QLatin1Char(' ')
                    + translate(QStringLiteral("on")) + QLatin1Char(' ') + date,
                small);
        else
            addLine(QLatin1Char(' ') + *movement.created_by + QStringLiteral(" / ") + date, small);
    }
    // The stretch gives the column the spare width, which keeps the amount and the menu at the
    // right edge.
    row->addLayout(col, 1);

    TextWidget::Style amount;
    amount.size = 16;
    amount.color = color;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_amount = new TextWidget(App::currencyFormat(movement.currency_id.value_or(0), movement.amount), amount, this);
    m_amount->setObjectName(QStringLiteral("movementAmount"));
    row->addSpacing(8);
    row->addWidget(m_amount, 0, Qt::AlignVCenter);

    // An absent value shows the menu. Only an explicit false leaves m_menuButton null, a case
    // openMenu also handles.
    if (showMenu.value_or(true)) {
        m_menuButton = new TapSurface(this);
        m_menuButton->setObjectName(QStringLiteral("movementMenu"));
        m_menuButton->setToolTip(translate(QStringLiteral("more")));
        m_menuButton->setFixedSize(48, 48);
        TapSurface::Look look;
        // Half of the 48 pixel side, so the tap area is round.
        look.radius = 24;
        m_menuButton->setLook(look);
        auto *l = new QHBoxLayout(m_menuButton);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new IconLabel(QStringLiteral("more_vert"), 24, textColor(), m_menuButton), 0, Qt::AlignCenter);
        m_menuButton->setOnTap([this] { openMenu(); });
        row->addWidget(m_menuButton, 0, Qt::AlignVCenter);
    }
}

// popup() does not wait for a choice, so the caller gets the open menu back and the choice arrives
// later through the triggered signal.
QMenu *CashDrawerListTileWidget::openMenu()
{
    // The previous menu goes on a later turn of the event loop, so a pointer returned by an
    // earlier call must not be kept. The QPointer is null if that menu is already gone.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("movementMenuPopup"));
    m_menu->setFont(appFont(14));
    m_menu->setStyleSheet(QStringLiteral("QMenu{background:white;padding:0;}"
                                         "QMenu::item{min-height:48px;padding:0 24px;color:%1;}"
                                         "QMenu::item:selected{background:#eeeeee;}")
                              .arg(textColor().name()));
    for (const char *key : { "edit", "delete" }) {
        QAction *a = m_menu->addAction(translate(QString::fromLatin1(key)));
        // The handler gets this untranslated key, "edit" or "delete", whatever language the menu
        // shows.
        a->setData(QString::fromLatin1(key));
    }
    // Connected to the new menu only, and the connection dies with it, so one choice runs the
    // handler once however often the menu was opened.
    connect(m_menu, &QMenu::triggered, this, [this](QAction *a) {
        const QString value = a->data().toString();
        if (m_onMenu)
            m_onMenu(value);
    });
    // Below the button's lower left corner, or at the tile's own top left corner when it has no
    // button.
    const QPoint at
        = m_menuButton ? m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())) : mapToGlobal(QPoint());
    m_menu->popup(at);
    return m_menu;
}

// Covers the text column only; the amount is read through amountText.
QStringList CashDrawerListTileWidget::lines() const
{
    QStringList out;
    for (auto *t : m_lines)
        out << t->text();
    return out;
}

QString CashDrawerListTileWidget::amountText() const
{
    return m_amount->text();
}
