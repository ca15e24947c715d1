// The user-defaults keys the screens keep ("teamPlanningMode", "clanBossDifficulty", ...), in
// QSettings under the keys unchanged. One object serves every screen of the program and says
// when a key changes, so that every screen reading that key redraws whoever wrote it.
#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

class QSettings;

namespace vq {

class UserDefaults : public QObject {
    Q_OBJECT
public:
    explicit UserDefaults(std::unique_ptr<QSettings> settings, QObject* parent = nullptr);
    ~UserDefaults() override;

    // Nothing when the key is absent.
    std::optional<QString> text(const QString& key) const;
    // Empty when the key is absent.
    QByteArray bytes(const QString& key) const;

    // Writing the value a key already holds changes nothing and says nothing.
    void setText(const QString& key, const QString& value);
    void setBytes(const QString& key, const QByteArray& value);

Q_SIGNALS:
    void changed(const QString& key);

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vq
