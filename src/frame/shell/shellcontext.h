#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/ui/outputright.h"

#include <functional>

class TDataModule1;
class WindowRegistry;

// What every window of the program is created with: the data module (the
// connection, the operator state, the history log) and the registry through
// which windows reach each other by name.
struct ShellContext {
    TDataModule1 &dm;
    WindowRegistry &windows;
};

// The windows of the program by their documented names. Each subsystem
// registers the windows it builds; start-up creates them once, in the
// program's order, and every caller reaches them here. A name that no
// subsystem has registered yet is simply absent.
class WindowRegistry {
public:
    using Factory = std::function<QWidget *(ShellContext &)>;

    // Ties every print and export of the program to the operator's
    // print/export right (OutputRight) for as long as the registry lives.
    explicit WindowRegistry(TDataModule1 &dm);
    ~WindowRegistry();
    WindowRegistry(const WindowRegistry &) = delete;
    WindowRegistry &operator=(const WindowRegistry &) = delete;

    void add(const QString &name, Factory factory);
    bool has(const QString &name) const { return m_factories.contains(name); }
    // Every registered name, sorted.
    QStringList names() const;

    // The window, created on first use; nullptr when nobody registered it.
    QWidget *window(const QString &name);
    template <typename T>
    T *as(const QString &name)
    {
        return qobject_cast<T *>(window(name));
    }
    // Whether the window exists already (without creating it).
    bool isCreated(const QString &name) const { return m_instances.value(name) != nullptr; }

    // Creates the registered windows of `order` one after the other;
    // `after` is called after every name of the list, created or not.
    void createInOrder(const QStringList &order, const std::function<void(const QString &)> &after = {});

    // Deletes every window, last created first.
    void destroyAll();

    ShellContext &context() { return m_context; }

private:
    ShellContext m_context;
    // Every print and export of the windows asks the operator's print/export
    // right (checkPrintRight) while the registry lives.
    OutputRight::Scope m_outputRight;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QWidget>> m_instances;
    QStringList m_created;
};
