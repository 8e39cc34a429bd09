/*
 * Plays a user on the customer form: it fills in the fields, presses save, corrects or retypes
 * them, and has another station rename the customer. Results are judged from two sides, by the
 * form's own state and by the customer rows stored. The expected name is kept in m_name and moves
 * with each successful rename or correction, so the checks look for the latest one. open() has to
 * succeed before the other steps, because it creates the controller that they use.
 */
#pragma once

// The customer page of the lost-answer test: a new customer, with a code typed for it or numbered by the server.

#include "core/writes/records/customer_check.h"
#include "lost_answer_page.h"
#include "other_station.h"

namespace lost_answer_pages {

class CustomerPage : public Page
{
public:
    // An empty code stands for a customer saved with no code typed.
    CustomerPage(Station &s, QString code) : Page(s), m_code(std::move(code)) { }
    QString savePath() const override { return QStringLiteral("customer/Save"); }
    QString checkPath() const override { return QStringLiteral("customer"); }
    QStringList entities() const override { return { QStringLiteral("Customer") }; }
    bool open() override
    {
        // The groups have to be there first, as fill() takes the front entry of the group list.
        if (!startWithCustomerGroups())
            return false;
        fill(QStringLiteral("Lost Answer Guest"), m_code);
        return true;
    }
    void press() override
    {
        if (page)
            page->onSaveCustomerPressed();
    }
    // Counts under the name expected now, while made() counts under the first name. After a
    // correction to "Lost Answer Guest Jr", a row still called "Lost Answer Guest" counts in
    // made() alone.
    int records() const override { return rowsNamed(m_name); }
    int made() const override { return rowsNamed(QStringLiteral("Lost Answer Guest")); }
    // Saved, and the form holds nothing it has not saved: the field corrected is as the customer saved.
    bool endedAsSaved() const override
    {
        if (!endedAs(m_name) || !saidSaved(ui(), "save_success"))
            return false;
        // Compares just the corrected field between the form and the saved customer. With no
        // correction made, m_corrected.first is empty and matches no field. The customer can be
        // dereferenced because endedAs has already checked it.
        for (const auto &f : customer_check::fields()) {
            if (f.name == m_corrected.first && !f.same(page->editCustomer(), *page->currentCustomer()))
                return false;
        }
        return true;
    }
    bool keyedPerForm() const override { return true; }
    // Another customer (another name, and another code when one is typed) in a form opened afresh.
    void openAnotherAfresh() override
    {
        // The old controller is removed before fill() puts a new one, so nothing typed earlier
        // carries over. m_name stays as it was, and records() goes on counting the first customer.
        Registry::instance().remove<CustomerDetailController>();
        fill(QStringLiteral("Fresh Form Guest"), m_code.isEmpty() ? QString() : QStringLiteral("LA-8"));
    }
    void pressOther() override { press(); }
    int otherRecords() const override { return rowsNamed(QStringLiteral("Fresh Form Guest")); }
    bool endedAsSavedOther() const override
    {
        return endedAs(QStringLiteral("Fresh Form Guest")) && saidSinceKeying("save_success");
    }
    // Another station renames the customer on its own customer page.
    bool changeElsewhere(const QString &what) override
    {
        // The one change supported is "note", and here it is carried out as a change of name.
        if (what != u"note")
            return false;
        // Looks for the exact first name, so this has to come before any correction of the name.
        const Json *row = newestRow(
            QStringLiteral("Customer"), [](const Json &c) { return has(c, "customer_name_en", "Lost Answer Guest"); });
        if (!row)
            return false;
        const QString renamed = QStringLiteral("Lost Answer Guest (Mr)");
        if (!editCustomerElsewhere(QString::fromStdString(row->value("id", std::string())),
                [&renamed](CustomerDetailController &other) { other.onNameEnValueChanged(renamed); }))
            return false;
        // Set after the other station's edit has succeeded; a failed edit leaves the expected name
        // as it was.
        m_name = renamed;
        return true;
    }
    bool typeWithBlanks() override
    {
        // m_name is left without the blank, so endedAsSaved() passes just when the customer's name
        // ends up trimmed.
        page->onNameEnValueChanged(QStringLiteral("Lost Answer Guest "));
        if (!m_code.isEmpty())
            page->onCodeValueChanged(m_code + u' ');
        return true;
    }
    bool correct() override
    {
        m_name = QStringLiteral("Lost Answer Guest Jr");
        page->onNameEnValueChanged(m_name);
        return true;
    }
    // The fields of a customer's list the form has an entry for.
    static QStringList onTheForm()
    {
        return { QStringLiteral("customer_group_id"), QStringLiteral("customer_name_en"),
            QStringLiteral("customer_name_kh"), QStringLiteral("gender"), QStringLiteral("phone_1"),
            QStringLiteral("phone_2"), QStringLiteral("nationality") };
    }
    bool correctField(const QString &field) override
    {
        // The previous correction is forgotten first. The value stays null for the name, whose
        // expected text is in m_name, and for a field that is not handled.
        m_corrected = { field, Json() };
        if (field == u"customer_name_en")
            return correct();
        if (field == u"customer_group_id") {
            // fill() chose the front group, so the back one is a real change only when the list
            // has at least two groups.
            page->onCustomerGroupSeletedValueChanged(App::customerGroupList.back());
            m_corrected.second = *App::customerGroupList.back().id;
        } else if (field == u"customer_name_kh") {
            page->onNameKhValueChanged(QStringLiteral("Corrected"));
            m_corrected.second = "Corrected";
        } else if (field == u"gender") {
            page->onGenderSeletedValueChanged(QStringLiteral("Female"));
            m_corrected.second = "Female";
        } else if (field == u"phone_1" || field == u"phone_2") {
            (field == u"phone_1" ? page->onPhone1ValueChanged(QStringLiteral("012 345 678"))
                                 : page->onPhone2ValueChanged(QStringLiteral("012 345 678")));
            m_corrected.second = "012 345 678";
        } else if (field == u"nationality") {
            page->onNationalityValueChanged(QStringLiteral("Khmer"));
            m_corrected.second = "Khmer";
        } else {
            return false;
        }
        return true;
    }
    bool holdsCorrection() const override
    {
        // Nothing to look up when no field was corrected, or when it was the name, which records()
        // and endedAs() already check through m_name.
        if (m_corrected.first.isEmpty() || m_corrected.first == u"customer_name_en")
            return true;
        const std::string name = m_name.toStdString();
        const Json *row = newestRow(
            QStringLiteral("Customer"), [&name](const Json &c) { return has(c, "customer_name_en", name); });
        return row && has(*row, m_corrected.first.toStdString().c_str(), m_corrected.second);
    }

private:
    void fill(const QString &name, const QString &code)
    {
        page = Registry::instance().put<CustomerDetailController>();
        page->onNameEnValueChanged(name);
        page->onCodeValueChanged(code);
        page->onCustomerGroupSeletedValueChanged(App::customerGroupList.front());
    }
    // Matches by prefix, so "Lost Answer Guest" also counts the rows ending in "Jr" and "(Mr)". A
    // row without a name reads as empty and is not counted.
    int rowsNamed(const QString &name) const
    {
        const std::string wanted = name.toStdString();
        return countRows(bo(), QStringLiteral("Customer"),
            [&wanted](const Json &c) { return c.value("customer_name_en", std::string()).starts_with(wanted); });
    }
    // A missing or empty id means the form's customer is not saved yet. The name must match
    // exactly here, unlike in rowsNamed.
    bool endedAs(const QString &name) const
    {
        return page && page->currentCustomer() && !uuid::isEmpty(page->currentCustomer()->id.value_or(uuid::kEmpty))
            && page->currentCustomer()->customer_name_en == name;
    }

    QString m_code;
    QString m_name = QStringLiteral("Lost Answer Guest");
    // The field last corrected and the value its stored row should then hold.
    std::pair<QString, Json> m_corrected;
    // Turns null by itself when the controller is destroyed, which the checks in press() and
    // endedAs() rely on.
    QPointer<CustomerDetailController> page;
};

} // namespace lost_answer_pages
