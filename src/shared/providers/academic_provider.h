#pragma once

#include "core/models/academic_year.h"
#include "core/models/class_model.h"
#include "core/models/section.h"
#include "core/utils/result.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tessivo {

class Clock;
class DatabaseHelper;

// The answer of the academic store's adds and updates of years, classes and sections:
// success, or a failure with the message the dialog shows.
struct OperationResult {
    bool isSuccess = false;
    std::optional<QString> message;  // none on success

    static OperationResult success() { return OperationResult(true, std::nullopt); }
    static OperationResult error(QString text) { return OperationResult(false, std::move(text)); }

private:
    OperationResult(bool succeeded, std::optional<QString> text) : isSuccess(succeeded), message(std::move(text)) {}
};

// The academic set-up: the years with the one active year, the classes and the sections.
// Every operation is synchronous, catches its own failures and notifies through changed().
class AcademicProvider : public QObject {
    Q_OBJECT

public:
    AcademicProvider(DatabaseHelper& db, const Clock& clock, QObject* parent = nullptr);

    // Newest created first.
    const QList<AcademicYear>& academicYears() const { return m_academicYears; }
    // In class order.
    const QList<ClassModel>& classes() const { return m_classes; }
    // In section order.
    const QList<Section>& sections() const { return m_sections; }
    // The marked year, else the newest stored one (unmarked), else an unsaved default year
    // without id; none before the first load and after the last year was deleted.
    const std::optional<AcademicYear>& activeAcademicYear() const { return m_activeAcademicYear; }
    // The active year's id; none without an active year and for the unsaved default year.
    std::optional<qint64> activeAcademicYearId() const
    {
        return m_activeAcademicYear ? m_activeAcademicYear->id : std::nullopt;
    }
    bool isLoading() const { return m_isLoading; }
    // How the last load of the years went: failed with why, or done (also before the first
    // load). While it failed, the active year is held from an earlier read, or none.
    const Result<void>& academicYearsRead() const { return m_academicYearsRead; }

    // The academic-year change hook: started (queued, never waited for) when
    // setActiveAcademicYear made a year active. Each call replaces the previous hook.
    void setOnActiveYearChanged(std::function<void()> hook);

    // Each load's try... form answers the read's failure, so a page can tell it from an empty
    // list; the plain form answers nothing.
    void loadAcademicYears();
    Result<void> tryLoadAcademicYears();
    OperationResult addAcademicYear(const AcademicYear& year);
    OperationResult updateAcademicYear(const AcademicYear& year);
    // Done, or why not ("database is locked"); the boolean forms are written on them.
    Result<void> trySetActiveAcademicYear(qint64 id);
    bool setActiveAcademicYear(qint64 id);
    Result<void> tryDeleteAcademicYear(qint64 id);
    bool deleteAcademicYear(qint64 id);
    // Admissions (active or not) or fee masters refer to the year. A failed check answers
    // Failed, and the boolean form then answers true, so a deletion is refused.
    UseCheck checkAcademicYearUse(qint64 id);
    bool isAcademicYearUsed(qint64 id);

    void loadClasses();
    Result<void> tryLoadClasses();
    OperationResult addClass(const ClassModel& schoolClass);
    OperationResult updateClass(const ClassModel& schoolClass);
    Result<void> tryDeleteClass(qint64 id);
    bool deleteClass(qint64 id);
    UseCheck checkClassUse(qint64 id);
    bool isClassUsed(qint64 id);

    void loadSections();
    Result<void> tryLoadSections();
    OperationResult addSection(const Section& section);
    OperationResult updateSection(const Section& section);
    Result<void> tryDeleteSection(qint64 id);
    bool deleteSection(qint64 id);
    UseCheck checkSectionUse(qint64 id);
    bool isSectionUsed(qint64 id);

Q_SIGNALS:
    void changed();

private:
    AcademicYear createDefaultAcademicYear() const;
    Result<void> tryAddAcademicYear(const AcademicYear& year);
    Result<void> tryUpdateAcademicYear(const AcademicYear& year);
    void startAcademicYearChangeHook();
    Result<void> announce(Result<void> result);
    bool announce(bool changedList);

    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<AcademicYear> m_academicYears;
    QList<ClassModel> m_classes;
    QList<Section> m_sections;
    std::optional<AcademicYear> m_activeAcademicYear;
    Result<void> m_academicYearsRead = Result<void>::ok();
    bool m_isLoading = false;
    std::function<void()> m_onActiveYearChanged;
};

}  // namespace tessivo
