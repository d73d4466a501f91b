"""vemra.device for the benchmark: ExecutionResult with the four calls."""


class ExecutionResult:
    def __init__(self, task_id, qubits, shots, num_bits, annotation):
        self.task_id = task_id
        self.qubits = qubits
        self.shots = shots
        self.num_bits = num_bits
        self.annotation = annotation
        self.status = "pending"
        self.counts = None
        self.probabilities = None

    def start(self):
        self.status = "running"

    def finish(self, counts):
        self.counts = counts
        self.status = "completed"

    def calc_probabilities(self):
        total = sum(self.counts.values())
        self.probabilities = {k: v / total for k, v in self.counts.items()} if total else {}
