-- A school_management.db as the program left it at schema version 1: fees_master has no
-- name column and keeps category_ids and amount; there is no school_info; staff has no
-- photo_path; expenses has no remarks or edit_log. Every other table has its current form.
BEGIN;

CREATE TABLE students (id INTEGER PRIMARY KEY AUTOINCREMENT, first_name TEXT NOT NULL, last_name TEXT NOT NULL,
  gender TEXT NOT NULL, date_of_birth TEXT NOT NULL, mobile TEXT, email TEXT, guardian_name TEXT NOT NULL,
  guardian_mobile TEXT, address TEXT, pincode TEXT, photo_path TEXT, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE student_admissions (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id INTEGER NOT NULL,
  roll_no TEXT NOT NULL, class_id INTEGER NOT NULL, section_id INTEGER NOT NULL, academic_year_id INTEGER NOT NULL,
  admission_date TEXT NOT NULL, is_active INTEGER DEFAULT 1, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
  FOREIGN KEY (student_id) REFERENCES students (id) ON DELETE CASCADE,
  FOREIGN KEY (class_id) REFERENCES classes (id), FOREIGN KEY (section_id) REFERENCES sections (id),
  FOREIGN KEY (academic_year_id) REFERENCES academic_years (id),
  UNIQUE (roll_no, class_id, section_id, academic_year_id));
CREATE TABLE academic_years (id INTEGER PRIMARY KEY AUTOINCREMENT, year_name TEXT NOT NULL UNIQUE,
  start_date TEXT NOT NULL, end_date TEXT NOT NULL, is_active INTEGER DEFAULT 0, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE classes (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE sections (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE fees_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE fees_types (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE fees_master (id INTEGER PRIMARY KEY AUTOINCREMENT, fees_type_id INTEGER NOT NULL, category_ids TEXT,
  amount REAL, academic_year_id INTEGER NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
  FOREIGN KEY (fees_type_id) REFERENCES fees_types (id),
  FOREIGN KEY (academic_year_id) REFERENCES academic_years (id));
CREATE TABLE fees_assignments (id INTEGER PRIMARY KEY AUTOINCREMENT, fees_master_id INTEGER NOT NULL,
  class_id INTEGER NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
  FOREIGN KEY (fees_master_id) REFERENCES fees_master (id) ON DELETE CASCADE,
  FOREIGN KEY (class_id) REFERENCES classes (id), UNIQUE (fees_master_id, class_id));
CREATE TABLE fees_collections (id INTEGER PRIMARY KEY AUTOINCREMENT, student_id INTEGER NOT NULL,
  fees_master_id INTEGER NOT NULL, total_amount REAL NOT NULL, paid_amount REAL NOT NULL,
  discount_amount REAL DEFAULT 0, fine_amount REAL DEFAULT 0, balance_amount REAL NOT NULL,
  payment_date TEXT NOT NULL, receipt_no TEXT NOT NULL, academic_year_id INTEGER NOT NULL,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL,
  FOREIGN KEY (student_id) REFERENCES students (id) ON DELETE CASCADE,
  FOREIGN KEY (fees_master_id) REFERENCES fees_master (id),
  FOREIGN KEY (academic_year_id) REFERENCES academic_years (id));
CREATE TABLE staff (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
  position TEXT NOT NULL, email TEXT, monthly_salary REAL NOT NULL, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE payroll (id INTEGER PRIMARY KEY AUTOINCREMENT, staff_id INTEGER NOT NULL, month INTEGER NOT NULL,
  year INTEGER NOT NULL, basic_salary REAL NOT NULL, allowances REAL DEFAULT 0, deductions REAL DEFAULT 0,
  net_salary REAL NOT NULL, payment_date TEXT, status TEXT DEFAULT 'pending', created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL, FOREIGN KEY (staff_id) REFERENCES staff (id) ON DELETE CASCADE,
  UNIQUE (staff_id, month, year));
CREATE TABLE expense_categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL, updated_at TEXT NOT NULL);
CREATE TABLE expenses (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, description TEXT,
  amount REAL NOT NULL, category_id INTEGER NOT NULL, expense_date TEXT NOT NULL, created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL, FOREIGN KEY (category_id) REFERENCES expense_categories (id));

INSERT INTO academic_years VALUES
  (1, '2023-24', '2023-04-01', '2024-03-31', 0, '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, '2024-25', '2024-04-01', '2025-03-31', 1, '2024-03-18T09:00:00.000', '2024-03-18T09:00:00.000');
INSERT INTO sections VALUES
  (1, 'A', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, 'B', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000');
INSERT INTO classes VALUES
  (1, 'LKG', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, 'Class 1', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (3, 'Class 2', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000');
-- Some defaults missing, one of the school's own, one differing from a default only in case;
-- id 4 was deleted.
INSERT INTO fees_categories VALUES
  (1, 'January', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, 'February', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (3, 'Term 1', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (5, 'April', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (6, 'Annual Exam', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (7, 'june', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000');
INSERT INTO fees_types VALUES
  (1, 'Tuition Fees', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, 'Bus Fees', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (3, 'Library Fees', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000');
INSERT INTO expense_categories VALUES
  (1, 'Salary', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000'),
  (2, 'Utilities', '2023-03-20T09:00:00.000', '2023-03-20T09:00:00.000');

INSERT INTO students VALUES
  (1, 'Asha', 'Verma', 'Female', '2017-05-12T00:00:00.000', '9876500001', NULL, 'Ravi Verma', '9876500011',
   '12 Lake Road', '560001', NULL, '2023-04-03T10:00:00.000', '2023-04-03T10:00:00.000'),
  (2, 'Kiran', 'Das', 'Male', '2016-11-02T00:00:00.000', NULL, 'kiran@example.com', 'Mala Das', NULL, NULL, NULL,
   NULL, '2023-04-03T10:05:00.000', '2024-04-02T08:15:30.250'),
  (3, 'Meera', 'Iyer', 'Female', '2017-01-30T00:00:00.000', NULL, NULL, 'Suresh Iyer', NULL, NULL, NULL,
   '/home/office/photos/meera.jpg', '2024-04-02T08:20:00.000', '2024-04-02T08:20:00.000');
INSERT INTO student_admissions VALUES
  (1, 1, '001', 1, 1, 1, '2023-04-03T00:00:00.000', 0, '2023-04-03T10:00:00.000', '2024-04-02T08:00:00.000'),
  (2, 2, '002', 1, 1, 1, '2023-04-03T00:00:00.000', 1, '2023-04-03T10:05:00.000', '2023-04-03T10:05:00.000'),
  (3, 1, '001', 2, 1, 2, '2024-04-02T00:00:00.000', 1, '2024-04-02T08:00:00.000', '2024-04-02T08:00:00.000'),
  (4, 3, '001', 2, 2, 2, '2024-04-02T00:00:00.000', NULL, '2024-04-02T08:20:00.000', '2024-04-02T08:20:00.000');

-- Every legacy form of category_ids; masters 6, 8 and 9 were deleted, so the counter stands at 9.
INSERT INTO fees_master VALUES
  (1, 1, '1,2', 500, 2, '2024-03-18T09:10:00.000', '2024-03-18T09:10:00.000'),
  (2, 2, '[2,2,1]', 750.5, 2, '2024-03-18T09:11:00.000', '2024-03-18T09:11:00.000'),
  (3, 1, '[1, 2, 5]', 1200, 2, '2024-03-18T09:12:00.000', '2024-03-18T09:12:00.000'),
  (4, 3, NULL, 300, 2, '2024-03-18T09:13:00.000', '2024-03-18T09:13:00.000'),
  (5, 3, '[3]', NULL, 1, '2023-03-20T09:14:00.000', '2023-03-20T09:14:00.000'),
  (6, 1, '[1]', 100, 1, '2023-03-20T09:15:00.000', '2023-03-20T09:15:00.000'),
  (7, 2, '[]', 100, 1, '2023-03-20T09:16:00.000', '2023-03-20T09:16:00.000'),
  (8, 1, '[5]', 100, 1, '2023-03-20T09:17:00.000', '2023-03-20T09:17:00.000'),
  (9, 1, '[6]', 100, 1, '2023-03-20T09:18:00.000', '2023-03-20T09:18:00.000');
DELETE FROM fees_master WHERE id IN (6, 8, 9);

INSERT INTO fees_assignments VALUES
  (1, 1, 1, '2024-03-18T09:20:00.000', '2024-03-18T09:20:00.000'),
  (2, 1, 2, '2024-03-18T09:20:00.000', '2024-03-18T09:20:00.000'),
  (3, 3, 2, '2024-03-18T09:21:00.000', '2024-03-18T09:21:00.000'),
  (4, 2, 3, '2024-03-18T09:22:00.000', '2024-03-18T09:22:00.000');

INSERT INTO fees_collections VALUES
  (1, 1, 3, 1200, 1000, 0, 0, 200, '2024-04-10T11:00:00.000', 'RCP001_CAT1', 2, '2024-04-10T11:00:00.000',
   '2024-04-10T11:00:00.000'),
  (2, 1, 3, 1200, 1200, NULL, NULL, 0, '2024-04-10T11:00:00.000', 'RCP001_CAT2', 2, '2024-04-10T11:00:00.000',
   '2024-04-10T11:00:00.000'),
  (3, 3, 1, 500, 450, 50, 0, 0, '2024-05-02T12:30:00.000', 'RCP002_CAT1', 2, '2024-05-02T12:30:00.000',
   '2024-05-02T12:30:00.000');

INSERT INTO staff VALUES
  (1, 'STF001', 'Lata Rao', 'Teacher', 'lata@example.com', 25000, '2023-04-01T09:00:00.000',
   '2023-04-01T09:00:00.000'),
  (2, 'STF002', 'Vinod Shah', 'Clerk', NULL, 18000.5, '2023-04-01T09:05:00.000', '2023-04-01T09:05:00.000');
INSERT INTO payroll VALUES
  (1, 1, 4, 2024, 25000, 1000, 500, 25500, '2024-04-30T17:00:00.000', 'paid', '2024-04-30T17:00:00.000',
   '2024-04-30T17:00:00.000'),
  (2, 2, 4, 2024, 18000.5, 0, 0, 18000.5, NULL, 'pending', '2024-04-30T17:01:00.000', '2024-04-30T17:01:00.000');

INSERT INTO expenses VALUES
  (1, 'Electricity bill', 'April', 3450.75, 2, '2024-04-28T00:00:00.000', '2024-04-28T15:00:00.000',
   '2024-04-28T15:00:00.000'),
  (2, 'Chalk and dusters', NULL, 420, 2, '2024-05-03T00:00:00.000', '2024-05-03T10:00:00.000',
   '2024-05-03T10:00:00.000');

COMMIT;
PRAGMA user_version = 1;
