// The shared module that a host loads; the server's entry points live in the control library
// and are linked in whole.
