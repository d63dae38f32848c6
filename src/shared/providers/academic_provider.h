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

namespace tessivo {

class Clock;
class DatabaseHelper;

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

    // Started (queued, never waited for) when setActiveAcademicYear made a year active.
    // Each call replaces the previous hook.
    void setAcademicYearChangeHook(std::function<void()> hook);

    void loadAcademicYears();
    Result<void> addAcademicYear(const AcademicYear& year);
    Result<void> updateAcademicYear(const AcademicYear& year);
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
    Result<void> addClass(const ClassModel& schoolClass);
    Result<void> updateClass(const ClassModel& schoolClass);
    Result<void> tryDeleteClass(qint64 id);
    bool deleteClass(qint64 id);
    UseCheck checkClassUse(qint64 id);
    bool isClassUsed(qint64 id);

    void loadSections();
    Result<void> addSection(const Section& section);
    Result<void> updateSection(const Section& section);
    Result<void> tryDeleteSection(qint64 id);
    bool deleteSection(qint64 id);
    UseCheck checkSectionUse(qint64 id);
    bool isSectionUsed(qint64 id);

Q_SIGNALS:
    void changed();

private:
    AcademicYear createDefaultAcademicYear() const;
    void startAcademicYearChangeHook();
    Result<void> announce(Result<void> result);
    bool announce(bool changedList);

    DatabaseHelper& m_db;
    const Clock& m_clock;
    QList<AcademicYear> m_academicYears;
    QList<ClassModel> m_classes;
    QList<Section> m_sections;
    std::optional<AcademicYear> m_activeAcademicYear;
    bool m_isLoading = false;
    std::function<void()> m_academicYearChangeHook;
};

}  // namespace tessivo
