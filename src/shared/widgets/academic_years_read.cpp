/*
 * Helpers that put the academic years' read into a page's LoadOutcome under one lead text; the
 * read is run again only when the provider's academicYearsRead() tests false.
 */
#include "shared/widgets/academic_years_read.h"

#include "shared/providers/academic_provider.h"
#include "shared/widgets/page_states.h"

namespace tessivo::academic_years_read {

QString lead()
{
    return QStringLiteral("Error loading academic years: ");
}

bool readAgainIfFailed(LoadOutcome& load, AcademicProvider& academic)
{
    if (academic.academicYearsRead())
        return false;
    load.read(lead(), academic.tryLoadAcademicYears());
    return true;
}

void keepLastRead(LoadOutcome& load, const AcademicProvider& academic)
{
    load.read(lead(), academic.academicYearsRead());
}

}  // namespace tessivo::academic_years_read
