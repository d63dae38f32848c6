#pragma once

#include <QString>

namespace tessivo {

class AcademicProvider;
class LoadOutcome;

// What a page that shows the active year's records tells while the years could not be read:
// without a year read, every year's records (or year 1's) would stand as the year's.
namespace academic_years_read {

// The lead of a failed read of the years.
QString lead();

// Reads the years again when their last read failed, its answer kept in `load`; answers whether
// it read them. Only a page's first load, its "Try again" or a user's reload calls it, never a
// handler of the store's changed(): the read sends changed() itself, and would come round again.
bool readAgainIfFailed(LoadOutcome& load, AcademicProvider& academic);

// The last read of the years kept in `load`: a failure stands for the load's own reads.
void keepLastRead(LoadOutcome& load, const AcademicProvider& academic);

}  // namespace academic_years_read
}  // namespace tessivo
