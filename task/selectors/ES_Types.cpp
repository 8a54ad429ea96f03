#include "task/selectors/ES_Types.h"

int esEmployeeTypeToChatType(int empType) {
    switch (empType) {
    case ES_TypePerson:
        return 10001;
    case ES_TypeGroup:
        return 20001;
    case ES_TypeDepartment:
    case ES_TypeCompany:
        return 20002;
    default:
        return 0;
    }
}
