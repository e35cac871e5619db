#include "appointments/AppointmentStore.h"

namespace dayscape {

// FIXME: store not built yet.
AppointmentEntry ParseAppointment(std::string_view) { return {}; }
std::string AppointmentStore::AppointmentKey(int, int, int) { return {}; }
std::string AppointmentStore::ReadAppointment(int, int, int) const { return {}; }
bool AppointmentStore::WriteAppointment(int, int, int, int, std::string_view) { return false; }

} // namespace dayscape
