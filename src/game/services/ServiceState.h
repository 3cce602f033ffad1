#pragma once

// The process-wide state of a player service that loads itself from the store when first used. A change made
// before the service's first Initialize would store a collection that lacks what the store holds, so readers and
// writers take the state through Loaded(), which runs Initialize first when it has not run yet.
//
// State is the service's own record, with a `bool loaded` that Initialize sets (before it reads anything, so that
// its own calls see the state as loaded) and the service's Reset clears. Each service registers its reset beside
// its own code.
template <class State, void (*Initialize)()> class ServiceState {
public:
    ServiceState() = delete;

    // The state as it stands, for Initialize and Reset themselves.
    static State& Current() {
        static State state;
        return state;
    }

    static State& Loaded() {
        State& state = Current();
        if (!state.loaded) {
            Initialize();
        }
        return state;
    }
};
