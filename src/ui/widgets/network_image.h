#pragma once

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>
#include <optional>

class QNetworkReply;
class CircularProgressWidget;

// Pictures read from the server, decoded once and kept in memory. One request per address at a time;
// every widget showing that address follows it through the signals.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    static NetworkImageCache &instance();
    // Goes at the application's end (its manager's worker thread with it).
    ~NetworkImageCache() override;

    std::optional<QPixmap> cached(const QUrl &url) const;
    bool isLoading(const QUrl &url) const { return m_inflight.contains(url.toString()); }
    // Starts reading the address unless it is cached or already being read. Only http and https are
    // read; anything else fails at once.
    void load(const QUrl &url);
    void clear();

Q_SIGNALS:
    void progress(const QUrl &url, qint64 received, qint64 total);
    void loaded(const QUrl &url);
    void failed(const QUrl &url);

private:
    NetworkImageCache();
    void finish(QNetworkReply *reply);
    void store(const QUrl &url, quint64 round, QImage image);

    QNetworkAccessManager m_nam;
    QCache<QString, QPixmap> m_cache;
    // The reply of each address being read; null once it is read and its picture is being decoded.
    QHash<QString, QPointer<QNetworkReply>> m_inflight;
    quint64 m_round = 0; // counts the clearings: a picture decoded before the last one is dropped
    // Last, so it goes first: its destructor waits for a decode still running, which posts to this object.
    QThreadPool m_decoders;
};

// A picture from the server in a circle (or a box): a progress circle while it loads, the fallback
// address when it cannot be read, and a drawn placeholder when the fallback fails too.
class NetworkImageWidget : public QWidget
{
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Fallback, Placeholder };

    struct Params
    {
        QUrl url;
        std::optional<QUrl> fallbackUrl;
        int size = 150;
        bool circle = true;
        double frameWidth = 0;
        QColor frameColor = Qt::transparent;
        double innerSpace = 0;
    };

    explicit NetworkImageWidget(const Params &params, QWidget *parent = nullptr);

    // Shows a local file instead of the server picture (a picked photo).
    void setLocalFile(const QString &path);
    void setUrl(const QUrl &url);
    State state() const { return m_state; }
    // The address whose picture is shown or awaited.
    QUrl currentUrl() const { return m_current; }
    CircularProgressWidget *progressCircle() const { return m_progress; }

Q_SIGNALS:
    void stateChanged(NetworkImageWidget::State state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void request(const QUrl &url, State whenReady);
    void setState(State s);
    void onLoaded(const QUrl &url);
    void onFailed(const QUrl &url);
    void onProgress(const QUrl &url, qint64 received, qint64 total);

    Params m_params;
    QUrl m_current;
    QPixmap m_pixmap;
    State m_state = State::Empty;
    State m_pendingState = State::Loaded;
    CircularProgressWidget *m_progress = nullptr;
};
