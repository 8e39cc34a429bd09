#pragma once

// The note pages of the lost-answer test: a note typed in the note page's dialog, and an open item's name.

#include "lost_answer_page.h"

namespace lost_answer_pages {

// Another station changes the text of the newest note that holds `text` to `changed`, and the page expects it.
inline bool changeNoteText(Json *newest, QString &text, const QString &changed)
{
    if (!newest)
        return false;
    text = changed;
    (*newest)["note"] = text.toStdString();
    return true;
}

// A page that saves a note: "Note/Save", checked among the notes.
class NoteSavingPage : public Page
{
public:
    using Page::Page;
    QString savePath() const override { return QStringLiteral("Note/Save"); }
    QString checkPath() const override { return QStringLiteral("Note"); }
    QStringList entities() const override { return { QStringLiteral("Note") }; }
};

class NotePage : public NoteSavingPage
{
public:
    using NoteSavingPage::NoteSavingPage;
    bool open() override
    {
        page = openNotes();
        if (!page)
            return false;
        page->onCreateNewNotePressed();
        return ui().isDialogOpen();
    }
    void press() override
    {
        if (page)
            page->onNewNoteSaved(m_typed);
    }
    // The dialog stays while its post is not known: pressed again, else opened again.
    void retry() override
    {
        if (!ui().isDialogOpen())
            page->onCreateNewNotePressed();
        press();
    }
    int records() const override { return rowsOf(m_text); }
    int made() const override
    {
        return countRows(bo(), QStringLiteral("Note"), [](const Json &) { return true; });
    }
    bool endedAsSaved() const override
    {
        return page && !ui().isDialogOpen() && page->selectedTexts().contains(m_text) && saidSaved(ui(), "success");
    }
    bool keyedPerForm() const override { return true; }
    // Another text in a dialog opened afresh.
    void openAnotherAfresh() override
    {
        if (ui().isDialogOpen())
            App::onCloseDialog();
        page->onCreateNewNotePressed();
    }
    void pressOther() override { page->onNewNoteSaved(QStringLiteral("Ring the bell")); }
    int otherRecords() const override { return rowsOf(QStringLiteral("Ring the bell")); }
    bool endedAsSavedOther() const override
    {
        return page && !ui().isDialogOpen() && page->selectedTexts().contains(QStringLiteral("Ring the bell"))
            && saidSinceKeying("success");
    }
    bool changeElsewhere(const QString &what) override
    {
        return what == u"note" && changeNoteText(newestNote(m_text), m_text, QStringLiteral("Leave at the gate"));
    }
    bool typeWithBlanks() override
    {
        m_typed = m_text + u' ';
        return true;
    }
    bool correct() override
    {
        m_typed = m_text = QStringLiteral("Leave at the back door");
        return true;
    }

private:
    int rowsOf(const QString &text) const
    {
        const std::string wanted = text.toStdString();
        return countRows(bo(), QStringLiteral("Note"), [&wanted](const Json &n) { return has(n, "note", wanted); });
    }

    QString m_text = QStringLiteral("Leave at the door");
    QString m_typed = m_text;
    QPointer<NoteController> page;
};

// An open item's name, saved as the sale screen saves it before it adds the line.
class OpenItemNamePage : public NoteSavingPage
{
public:
    using NoteSavingPage::NoteSavingPage;
    bool open() override
    {
        m_busy = false;
        if (!station.start())
            return false;
        m_screen = Registry::instance().put<SaleOpenItemController>();
        return true;
    }
    // As the sale screen's accept: one at a time.
    void press() override
    {
        if (!m_busy)
            accept(m_typed);
    }
    int records() const override { return rowsOf(m_name); }
    int made() const override { return rowsOf(QString()); }
    bool endedAsSaved() const override { return m_saved && !m_busy; }
    // Another open item's name, as the next open item's accept saves it.
    void pressOther() override
    {
        if (!m_busy)
            accept(QStringLiteral("Catch of the day"), &m_savedOther);
    }
    int otherRecords() const override { return rowsOf(QStringLiteral("Catch of the day")); }
    bool endedAsSavedOther() const override { return m_savedOther && !m_busy; }
    bool changeElsewhere(const QString &what) override
    {
        return what == u"note" && changeNoteText(newestNote(m_name), m_name, QStringLiteral("Soup of the day (large)"));
    }
    bool typeWithBlanks() override
    {
        m_typed = m_name + u' ';
        return true;
    }

private:
    // The open item names (of the one product the page names), or those of this text.
    int rowsOf(const QString &name) const
    {
        const std::string wanted = name.toStdString();
        return countRows(bo(), QStringLiteral("Note"), [&wanted](const Json &n) {
            return has(n, "category_note_id", SaleOpenItemController::openItemCategory)
                && (wanted.empty() || has(n, "note", wanted));
        });
    }
    QCoro::Task<void> accept(QString name, bool *saved = nullptr)
    {
        m_busy = true;
        const bool done = co_await SaleOpenItemController::saveName(401, name, m_screen.data());
        *(saved ? saved : &m_saved) = done;
        m_busy = false;
    }

    QString m_name = QStringLiteral("Soup of the day");
    QString m_typed = m_name;
    bool m_busy = false;
    bool m_saved = false;
    bool m_savedOther = false;
    QPointer<SaleOpenItemController> m_screen; // the open item page, gone with the station's controllers
};

} // namespace lost_answer_pages
