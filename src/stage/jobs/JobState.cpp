/*
 * Supplies the shared data and default behaviour of a job. Employee and customer are held as
 * handles, so once either is destroyed the accessors return null.
 */
#include "stage/jobs/JobState.h"

#include "stage/characters/CustomerBase.h"
#include "stage/characters/EmployeeBase.h"

JobState::JobState(engine::Vector2Int jobCell, float time, CustomerBase* customer)
    : cell(jobCell), orderedCustomer(customer), requireTime(time) {}

JobState::~JobState() = default;

std::shared_ptr<JobState> JobState::GetLinkedJob(EmployeeBase* forEmployee) {
    (void)forEmployee;
    return nullptr;
}

void JobState::OnAccept(EmployeeBase* acceptedBy) {
    employee = acceptedBy;
}

bool JobState::IsAccepted() const {
    return employee.Get() != nullptr;
}

void JobState::Complete() {
    // Runs before the employee is cleared, because overrides of OnComplete use Employee() to hand
    // over products.
    OnComplete();
    ClearEmployee();
}

void JobState::ClearEmployee() {
    employee.Reset();
}

EmployeeBase* JobState::Employee() const {
    return employee.Get();
}

CustomerBase* JobState::OrderedCustomer() const {
    return orderedCustomer.Get();
}
