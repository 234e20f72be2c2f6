/*
 * Fills a combo box whose first item carries no data and stands for the local machine, while each
 * later item carries a profile name as both its text and its data.
 */
#include "window/run_location_box.h"

#include "tools/tr.h"

using namespace Qt::StringLiterals;

RunLocationBox::RunLocationBox(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(u"run_location_box"_s);
    // The profile's name rides in the item's data, so that a profile may be called "本机" too.
    addItem(Tr::tr("本机"));
}

void RunLocationBox::set_profiles(const QStringList &names)
{
    // Read before the items go, since removing the current item moves the selection.
    const std::optional<QString> chosen = profile_name();
    while (count() > 1)
        removeItem(count() - 1);
    for (const QString &name : names)
        addItem(name, name);
    choose(chosen);
}

std::optional<QString> RunLocationBox::profile_name() const
{
    const QVariant data = currentData();
    return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

void RunLocationBox::choose(const std::optional<QString> &profile_name)
{
    // findData() gives -1 for a name that is not listed, which falls back to item 0.
    const int index = profile_name ? findData(*profile_name) : 0;
    setCurrentIndex(index < 0 ? 0 : index);
}
