import QtQuick

// The rule between the groups of a job's details.
Rectangle { width: 380; height: 1; color: Theme.rule }
