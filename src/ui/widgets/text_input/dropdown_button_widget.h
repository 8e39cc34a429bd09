#pragma once

#include <QFont>
#include <QList>
#include <QMargins>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class FieldFrame;

// One entry of a dropdown: the value it stands for and the text it shows.
template <class T> struct DropdownItem
{
    T value;
    QString text;
};

namespace dropdown_detail {
template <class T> QStringList texts(const QList<DropdownItem<T>> &items)
{
    QStringList l;
    for (const auto &i : items)
        l.append(i.text);
    return l;
}

template <class T> int indexOf(const QList<DropdownItem<T>> &items, const std::optional<T> &v)
{
    if (!v)
        return -1;
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).value == *v)
            return i;
    }
    return -1;
}
} // namespace dropdown_detail

// The non-generic half of both dropdowns: the box, the combo and the index of the chosen item.
class DropdownBase : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Box, FormField };

    QComboBox *comboBox() const { return m_combo; }
    QLabel *titleLabel() const { return m_title; }
    QWidget *box() const { return m_box; }

protected:
    struct Look
    {
        Style style = Style::Box;
        std::optional<QString> title; // Box: text on the left; FormField: floating label
        int titleWeight = QFont::Normal;
        QString hint;
        int maxMenuHeight = 0; // 0: no limit
        int height = 0; // 0: by content
        QMargins margin;
    };

    DropdownBase(const Look &look, const QStringList &texts, int currentIndex, bool enabled, QWidget *parent);
    virtual void chosen(int index) = 0;

private:
    QComboBox *m_combo = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_box = nullptr;
};

// A titled dropdown box: the title takes 3 parts of the width and the box 7 (the whole width without
// a title). Choosing an item reports its value; without a change handler it shows disabled.
template <class T> class DropdownButtonWidget : public DropdownBase
{
public:
    struct Options
    {
        std::optional<QString> title;
        int titleFontWeight = QFont::Normal;
        QString hint; // shown while nothing is chosen
        std::optional<T> value;
        std::function<void(const T &)> onChanged;
        QList<DropdownItem<T>> items;
        int maxMenuHeight = 0;
        int height = 40;
        QMargins margin;
    };

    explicit DropdownButtonWidget(Options o, QWidget *parent = nullptr)
        : DropdownBase(Look { Style::Box, o.title, o.titleFontWeight, o.hint, o.maxMenuHeight, o.height, o.margin },
            dropdown_detail::texts(o.items), dropdown_detail::indexOf(o.items, o.value), bool(o.onChanged), parent),
          m_items(o.items), m_onChanged(std::move(o.onChanged))
    {
    }

protected:
    void chosen(int index) override
    {
        if (m_onChanged && index >= 0 && index < m_items.size())
            m_onChanged(m_items.at(index).value);
    }

private:
    QList<DropdownItem<T>> m_items;
    std::function<void(const T &)> m_onChanged;
};

// A dropdown form field with a floating label and a grey frame.
template <class T> class DropdownButtonFormFieldWidget : public DropdownBase
{
public:
    struct Options
    {
        QString label;
        std::optional<T> value;
        std::function<void(const T &)> onChanged;
        QList<DropdownItem<T>> items;
        QMargins margin;
        std::optional<QString> hint; // shown while nothing is chosen; the label when absent
    };

    explicit DropdownButtonFormFieldWidget(Options o, QWidget *parent = nullptr)
        : DropdownBase(Look { Style::FormField, o.label, QFont::Normal, o.hint.value_or(o.label), 0, 0, o.margin },
            dropdown_detail::texts(o.items), dropdown_detail::indexOf(o.items, o.value), bool(o.onChanged), parent),
          m_items(o.items), m_onChanged(std::move(o.onChanged))
    {
    }

protected:
    void chosen(int index) override
    {
        if (m_onChanged && index >= 0 && index < m_items.size())
            m_onChanged(m_items.at(index).value);
    }

private:
    QList<DropdownItem<T>> m_items;
    std::function<void(const T &)> m_onChanged;
};
