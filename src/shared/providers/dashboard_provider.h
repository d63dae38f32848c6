#pragma once

#include "core/utils/result.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace tessivo {

class Clock;
class DatabaseHelper;

// The dashboard's figures. Each figure is read on its own, so one failed read leaves the
// others standing; listeners hear of the new figures together at the end of a load.
class DashboardProvider : public QObject {
    Q_OBJECT

public:
    // The eight figures, in the dashboard's order.
    enum class Figure {
        TotalStudents,
        TotalStaff,
        FeesCollection,
        PendingFees,
        MonthlyRevenue,
        TotalExpenses,
        TotalClasses,
        AcademicYearName
    };

    // The amount still due for an academic year (every year when none is given).
    using PendingFeesSource = std::function<Result<double>(std::optional<qint64> academicYearId)>;
    // Names the academic year of a deferred load (none for every year) when the load runs.
    using YearSource = std::function<std::optional<qint64>()>;

    DashboardProvider(DatabaseHelper& db, const Clock& clock, PendingFeesSource pendingFees,
                      QObject* parent = nullptr);

    bool isLoading() const { return m_loading; }
    // Students admitted in the given year (active or not); with no year, students with an active admission.
    qint64 totalStudents() const { return m_totalStudents; }
    qint64 totalStaff() const { return m_totalStaff; }
    // Paid in the current calendar month, in any academic year.
    double feesCollection() const { return m_feesCollection; }
    // Still due in the given year (every year with none), never below 0.
    double pendingFees() const { return m_pendingFees; }
    double monthlyRevenue() const { return m_monthlyRevenue; }
    // Expenses dated in the current calendar month.
    double totalExpenses() const { return m_totalExpenses; }
    qint64 totalClasses() const { return m_totalClasses; }
    // The given year's name (the active year's with none), "Not Set" when there is none.
    const QString& academicYearName() const { return m_academicYearName; }

    // The last load: failed with the text of its first failed read, or done when every figure
    // was read (also before the first load).
    const Result<void>& loadResult() const { return m_loadResult; }
    // How the last load's read of one figure went: failed with why ("database is locked"), or
    // done (also before the first load).
    // A failed figure holds its start value, which is no fact of the school.
    const Result<void>& readOf(Figure figure) const;

    void loadDashboardData(std::optional<qint64> academicYearId = std::nullopt);
    // Loads once the event loop next runs, and returns at once.
    void refreshDashboard(std::optional<qint64> academicYearId = std::nullopt);
    // The same for the year `year` names when the load runs, so that a load arranged before
    // the active year has settled still loads the year that is active by then.
    void refreshDashboard(YearSource year);

    static QString formatCurrency(double amount);
    static QString formatNumber(qint64 count);

Q_SIGNALS:
    void changed();

private:
    void loadStudentCount(std::optional<qint64> academicYearId);
    void loadStaffCount();
    void loadFeesData(std::optional<qint64> academicYearId);
    void loadExpensesData();
    void loadClassesCount();
    void loadAcademicYear(std::optional<qint64> academicYearId);
    qint64 count(const QString& sql, const QVariantList& args = {});
    // Keeps the read's outcome for its figures and the first failure of the load; true when it failed.
    bool failed(const Result<void>& read, std::initializer_list<Figure> figures);
    // Runs a sum over the current calendar month; the statement takes its first day and the next month's.
    // The sum of the amount column over this month's rows of the table.
    double currentMonthTotal(const QString& table, const QString& amountColumn, const QString& dateColumn);

    DatabaseHelper& m_db;
    const Clock& m_clock;
    PendingFeesSource m_pendingFeesSource;
    bool m_loading = false;
    qint64 m_totalStudents = 0;
    qint64 m_totalStaff = 0;
    double m_feesCollection = 0.0;
    double m_pendingFees = 0.0;
    double m_monthlyRevenue = 0.0;
    double m_totalExpenses = 0.0;
    qint64 m_totalClasses = 0;
    QString m_academicYearName;
    Result<void> m_loadResult = Result<void>::ok();
    std::array<Result<void>, 8> m_reads{Result<void>::ok(), Result<void>::ok(), Result<void>::ok(), Result<void>::ok(),
                                        Result<void>::ok(), Result<void>::ok(), Result<void>::ok(), Result<void>::ok()};
};

}  // namespace tessivo
