#pragma once

#include <QComboBox>
#include <optional>

// Where the next calculation runs: "本机" (first, the default) or one of the cluster profiles,
// by name.
class RunLocationBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit RunLocationBox(QWidget *parent = nullptr);

    // Lists the profiles after "本机"; the chosen profile stays chosen if it is still there,
    // otherwise "本机" is chosen.
    void set_profiles(const QStringList &names);
    // The chosen profile's name; nothing for "本机".
    std::optional<QString> profile_name() const;
    // Chooses the profile of that name, or "本机" when there is none.
    void choose(const std::optional<QString> &profile_name);
};
