#pragma once

// The module descriptions the record window tests configure: the program's
// training records, the transfers (with the simple find), and certificates
// with their picture.
#include "affairs/training/trainingmodule.h"
#include "frame/records/recordmodule.h"

RecordModule bareTransferModule();
// The transfers described with the template's module mechanisms: coloured
// columns, two reports, own toolbars with a module button, a grid menu,
// read-only and tick-box fields, the module check and question, the picked
// columns and their map, and an after-write hook that moves the employee
// in [人事档案] for the ticked boxes.
RecordModule tickedTransferModule(ListHandler moduleButton);
// Certificates of [证照管理] with their picture [image]: the picture panel
// under the trees, a picture field "Image1" with the buttons SpeedButton2
// (选择图片), SpeedButton8 (放大图片), SpeedButton7 (取消图片) and SpeedButton4
// (打开图片), the number box "DBEdit9", and the find button "查找记录".
RecordModule pictureModule();
