#include "stage/jobs/JobController.h"

void JobController::Init() {
    onAddJob.Clear();
}
