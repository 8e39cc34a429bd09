/*
 * Draws the sign-in page: a cover picture fed by the shared image cache, and a body that is
 * replaced as a whole when texts, menu entries, outlet or station change. Busy state, PIN and
 * configuration errors go straight to the live children through member pointers, which build()
 * sets anew on each run. The constructor obtains the controller from the Registry before the first
 * build(), and build() must run before a signal reaches those pointers. Taps come back through
 * lambdas that hold the controller by QPointer and do nothing once it is gone.
 */
#include "ui/screens/auth_screens/login_screen.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/constants/app_colors.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/auth_controller/login_contrller.h"
#include "core/languages/language.h"
#include "ui/screens/auth_screens/app_bar_frame.h"
#include "ui/screens/auth_screens/login_app_bar_action_widget.h"
#include "ui/screens/auth_screens/login_keypad_widget.h"
#include "ui/screens/home_screens/home_app_bar_system_configuration_widget.h"
#include "ui/widgets/change_langauge_widget.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/network_image.h"
#include "ui/widgets/powered_by_widget.h"
#include "ui/widgets/text_widget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// The cache is shared by all pictures, so its loaded signal also fires for other URLs; only this
// widget's own URL causes a repaint.
CoverPictureWidget::CoverPictureWidget(const QUrl &url, QWidget *parent) : QWidget(parent), m_url(url)
{
    setObjectName(QStringLiteral("loginBackground"));
    auto &cache = NetworkImageCache::instance();
    connect(&cache, &NetworkImageCache::loaded, this, [this](const QUrl &u) {
        if (u == m_url)
            update();
    });
    // Asked for after the connection is made, so that the load's signal cannot be missed. An
    // invalid URL or a picture already in the cache starts no load.
    if (m_url.isValid() && !cache.cached(m_url))
        cache.load(m_url);
}

// Asks the cache on each call instead of keeping a flag. A cache entry can hold a null pixmap,
// which counts here although paintEvent() leaves the grey fill in that case.
bool CoverPictureWidget::hasPicture() const
{
    return NetworkImageCache::instance().cached(m_url).has_value();
}

void CoverPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), lightColor());
    const auto pixmap = NetworkImageCache::instance().cached(m_url);
    // Besides having nothing to draw, a null pixmap has no size, and the scale below divides by
    // its width and height.
    if (!pixmap || pixmap->isNull())
        return;
    // Scaled to cover: the whole box is filled, the overflow cut evenly on both sides.
    const QSizeF source = pixmap->size();
    // The larger ratio wins, so neither side of the box stays uncovered. A 400 x 200 box and an
    // 800 x 600 picture give 0.5 and 0.33, so the scale is 0.5.
    const double scale = std::max(width() / source.width(), height() / source.height());
    // The box measured in picture pixels. In the same example that is 800 x 400, taken from y =
    // 100, so 100 rows are lost above and 100 below.
    const QSizeF shown(width() / scale, height() / scale);
    const QRectF from(
        (source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2, shown.width(), shown.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRectF(rect()), *pixmap, from);
}

LoginScreenWidget::LoginScreenWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreenWidget"));
    m_controller = Registry::instance().put<LoginContrller>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Built before the connections, whose handlers use the child pointers that build() sets.
    build();

    LoginContrller *c = m_controller;
    AppController *app = c->appController;
    // The handlers read the members when they run and do not capture the children, because a
    // rebuild replaces the overlay, the actions and the keypad.
    connect(&c->isLoading, &ObservableBase::changed, this, [this] {
        if (!m_controller)
            return;
        m_overlay->setBusy(m_controller->isLoading());
        m_actions->setLoading(m_controller->isLoading());
    });
    connect(&c->pinCode, &ObservableBase::changed, this, [this] {
        if (m_controller)
            m_keypad->setPinText(m_controller->pinCode());
    });
    connect(&app->isConfigError, &ObservableBase::changed, this, [this] { m_keypad->setOnLogin(loginAction()); });
    // Texts, menu entries and the outlet line are drawn anew.
    for (ObservableBase *o :
        { static_cast<ObservableBase *>(&c->popupMenuItems), static_cast<ObservableBase *>(&app->locale),
            static_cast<ObservableBase *>(&app->outlet), static_cast<ObservableBase *>(&app->station) })
        connect(o, &ObservableBase::changed, this, &LoginScreenWidget::scheduleBuild);
}

void LoginScreenWidget::scheduleBuild()
{
    // After the change has fully landed (the language switches its tables after the locale), once.
    m_buildCall.request();
}

// Returns an empty function when signing in is not possible, which the keypad takes as "login key
// and Enter off". canLogin() is asked here and not at the tap, so the result has to be fetched
// again when the answer may have changed.
std::function<void()> LoginScreenWidget::loginAction() const
{
    QPointer<LoginContrller> c = m_controller;
    if (!c || !c->canLogin())
        return {};
    // Holds the controller and not this widget, so the action stays valid when it outlives the
    // body that asked for it.
    return [c] {
        if (c)
            c->onLoginPressed();
    };
}

// Replaces the whole content and sets all the child pointers; those fetched earlier through the
// accessors belong to the old content afterwards. Without a controller the present content stays.
void LoginScreenWidget::build()
{
    if (!m_controller)
        return;
    QPointer<LoginContrller> c = m_controller;
    AppController *app = c->appController;
    if (m_content) {
        layout()->removeWidget(m_content);
        // Hidden at once, because deleteLater() leaves the old content alive until the event loop
        // runs and it would show beside the new one. The delay also lets a handler of an old child
        // finish before that child is destroyed.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    TextWidget::Style titleStyle;
    titleStyle.size = 18;
    titleStyle.color = Qt::white;
    m_title = new TextWidget(LoginContrller::appTitle(), titleStyle);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_actions = new LoginAppBarActionWidget(
        c->popupMenuItems(),
        [c](const PopupMenuItemModel &item) {
            if (c)
                c->onPopupSelected(item);
        },
        c->isLoading());
    col->addWidget(new AppBarFrame(m_title, { m_actions }));

    auto *background = new CoverPictureWidget(QUrl(App::localApi + QStringLiteral("image/background.jpg")));
    auto *center = new QHBoxLayout(background);
    center->setContentsMargins(10, 10, 10, 10);
    center->addStretch(1);
    auto *column = new QWidget(background);
    column->setFixedWidth(300);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addStretch(1);

    // Reads the controller's PIN immediately, so it relies on the null check at the top of
    // build().
    m_keypad = pinKeypadFor(c, loginAction(), 70, 4, false, column);
    // A PIN typed on a hardware keyboard before a redraw stays in the field.
    m_keypad->setPinText(c->pinInput);
    stack->addWidget(m_keypad);

    stack->addWidget(new ChangeLangaugeWidget(
        [c] {
            if (c)
                c->onLanguageChanged(QStringLiteral("kh"));
        },
        [c] {
            if (c)
                c->onLanguageChanged(QStringLiteral("en"));
        },
        column));
    stack->addSpacing(10);
    // The station's details sit on a light card so that they read over any background picture.
    auto *info = new QWidget(column);
    info->setObjectName(QStringLiteral("loginInfo"));
    info->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the background and the rounded corners off the labels inside the card.
    info->setStyleSheet(QStringLiteral("#loginInfo { background: rgba(255, 255, 255, 178); border-radius: 4px; }"));
    auto *infoCol = new QVBoxLayout(info);
    infoCol->setContentsMargins(6, 4, 6, 4);
    infoCol->setSpacing(2);
    m_line
        = new HomeAppBarSystemConfigurationWidget(app->outlet(), app->station(), Qt::AlignHCenter, textColor(), info);
    infoCol->addWidget(m_line);

    TextWidget::Style serverStyle;
    serverStyle.size = 11;
    serverStyle.color = Qt::black;
    serverStyle.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_server = new TextWidget(
        translate(QStringLiteral("server")).toUpper() + QStringLiteral(": ") + LoginContrller::serverAddressText(),
        serverStyle, info);
    m_server->setObjectName(QStringLiteral("serverLine"));
    infoCol->addWidget(m_server);
    infoCol->addWidget(new PoweredByWidget(QMargins(5, 5, 0, 0), QColor(), info));
    stack->addWidget(info);
    stack->addStretch(1);

    center->addWidget(column);
    center->addStretch(1);

    // Only the picture and the column on it lie under the overlay; the app bar stays outside and
    // is told of loading through its actions. Passing the current state lets a rebuild during
    // loading start out busy.
    m_overlay = new LoadingOverlayWidget(background, c->isLoading());
    col->addWidget(m_overlay, 1);
    // The cast holds because the constructor installs a QVBoxLayout on this widget.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_content);
}

LoginScreen::LoginScreen(QWidget *parent)
    : BodyResponsiveLayout([] { return new LoginScreenWidget; }, [] { return new LoginScreenWidget; }, parent)
{
    setObjectName(QStringLiteral("loginScreen"));
}

// Null when there is no current view or it is of another type.
LoginScreenWidget *LoginScreen::body() const
{
    return qobject_cast<LoginScreenWidget *>(currentView());
}
